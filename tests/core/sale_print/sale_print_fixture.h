#pragma once

#include "controller/local_controller/local_sales_cart_controller/local_sales_print_pause.h"
#include "core/localization/my_translation.h"
#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "data/model/sales_invoice_model.h"
#include "platform/dialogs.h"
#include "platform/pdf_render.h"
#include "platform/print_service.h"
#include "platform/translator.h"
#include "support/document_tools.h"
#include "support/shop_company.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>

// A shop with its company row and logo, the recording printer, no real pauses, and the
// translation table in the language of the test.
class SalePrintFixture : public ::testing::Test {
protected:
    SalePrintFixture() : m_savedTables(Translator::instance().tables())
    {
        Translator::instance().setTables(MyTranslation::keys());
        setLanguage(QStringLiteral("ar"));
        PrintService::install(&printer);
        Dialogs::install(&dialogs);
        sale_print::setPause([this](int ms) -> QCoro::Task<void> {
            pauses.push_back(ms);
            co_return;
        });
    }

    ~SalePrintFixture() override
    {
        sale_print::setPause({});
        Dialogs::install(nullptr);
        PrintService::install(nullptr);
        Translator::instance().setLanguage(QString());
        Translator::instance().setTables(m_savedTables);
    }

    void setLanguage(const QString &code)
    {
        Translator::instance().setLanguage(code);
        db.env().services().setLang(code);
    }

    // The company row; the logo is a drawn picture saved in the test folder.
    void addCompany(const QString &taxNumber = QStringLiteral("300000000000003"), bool withLogo = true,
                    const QString &returnDays = QStringLiteral("7"))
    {
        // Without a logo the row names a file that is not there.
        const QString logoPath = db.env().dir() + (withLogo ? QStringLiteral("/logo.png") : QStringLiteral("/missing.png"));
        if (withLogo)
            shop_company::saveRoundLogo(logoPath, QColor(0x15, 0x65, 0xC0));
        shop_company::add(logoPath, taxNumber, returnDays);
    }

    // A saved cash invoice: subtotal 100.00, VAT 15.00, discount 5.00, net 110.00.
    static Json savedInvoiceJson()
    {
        return Json{{"id", 57},
                    {"customer_name", "محمد أحمد"},
                    {"customer_tax_number", "310000000000003"},
                    {"delivery_number", ""},
                    {"created_at", "2026-03-01T09:05:00.000"},
                    {"selected_payment_method", "cash"},
                    {"selected_network_or_cash_payment", "cash_payment"},
                    {"total_amount", 100.0},
                    {"tax_percent", 15.0},
                    {"discount_percent", 4.3478},
                    {"tax_amount", 15.0},
                    {"discount_amount", 5.0},
                    {"final_amount", 110.0},
                    {"paid_amount", 0},
                    {"details",
                     Json::array({Json{{"id", 1}, {"invoice_id", 57}, {"product_name", "عصير برتقال طازج"},
                                       {"quantity", 2.0}, {"unit_price", 30.0}, {"addons_price", 4.0},
                                       {"total_price", 64.0}, {"unit", "حبة"},
                                       {"addons", Json::array({Json{{"id", 1}, {"invoice_detail_id", 1},
                                                                    {"addons_name", "ثلج إضافي"},
                                                                    {"addons_price", 2.0},
                                                                    {"addons_quantity", 2.0}}})}},
                                  Json{{"id", 2}, {"invoice_id", 57}, {"product_name", "Green tea"},
                                       {"quantity", 2.5}, {"unit_price", 16.0}, {"addons_price", 0.0},
                                       {"total_price", 36.0}, {"unit", nullptr}, {"addons", Json::array()}}})},
                    {"payments", Json::array()}};
    }

    // The QR payload's records by tag.
    static QMap<int, QString> qrRecords(const QString &payload)
    {
        QMap<int, QString> out;
        const QByteArray bytes = QByteArray::fromBase64(payload.toLatin1());
        for (int i = 0; i + 1 < bytes.size();) {
            const int tag = static_cast<unsigned char>(bytes.at(i));
            const int length = static_cast<unsigned char>(bytes.at(i + 1));
            out[tag] = QString::fromUtf8(bytes.mid(i + 2, length));
            i += 2 + length;
        }
        return out;
    }

    // The QR code's records among the symbols read back: the long one (the barcode holds
    // only the invoice number).
    static QMap<int, QString> qrRecordsAmong(const QStringList &symbols)
    {
        QString qr;
        for (const QString &s : symbols)
            if (s.size() > 20)
                qr = s;
        return qrRecords(qr);
    }

    // The symbols on the first page, read back by zbarimg.
    static QStringList symbolsOf(const QByteArray &pdf, int page = 1, int dpi = 300)
    {
        return doctools::decodeSymbols(doctools::pdfPageImage(pdf, page, dpi));
    }

    // The text of the whole PDF on one line.
    static QString textOf(const QByteArray &pdf) { return doctools::pdfText(pdf).simplified(); }

    // Keeps the PDF for looking at it (MORVITH_KEEP_PDF=folder).
    static void keep(const QByteArray &pdf, const QString &name) { doctools::keepPdf(pdf, name); }

    static QByteArray rendered(const pdf::Document &document)
    {
        const pdf::Rendered r = pdf::render(document);
        EXPECT_TRUE(r.ok()) << r.error;
        return r.bytes;
    }

    TempDatabase db;
    RecordingPrintService printer;
    RecordingDialogs dialogs;
    std::vector<int> pauses;

private:
    QHash<QString, Translator::Table> m_savedTables;
};

/*
 * Checks that Arabic text in a snackbar, a button and a table cell is really drawn with an Arabic
 * face, whichever language the program is in. The font a widget asks for does not settle this, as
 * Qt may take glyphs from another face, so facesDrawing() lays the text out and reads back the
 * faces used. The test changes the application's font, language and direction by starting MyApp,
 * and puts them back at the end.
 */
#include "app/my_app.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "support/temp_database.h"
#include "platform/ui/snackbar_host.h"
#include "widget/general/custom_button.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/kit_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

const QString kArabic = QStringLiteral("تم حفظ الفاتورة بنجاح");
// A single word without spaces is measured, so no face is reported merely for drawing a space.
const QString kArabicWord = QStringLiteral("الفاتورة");

// The faces that draw the text in the widget's font, as the widget lays it out.
QStringList facesDrawing(const QString &text, const QFont &font)
{
    // The glyph runs exist only once a line has been laid out between beginLayout() and
    // endLayout(). Each run carries the face chosen after any fallback; a face used by several
    // runs is listed once.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QString face = raw.familyName() + QLatin1Char(' ') + raw.styleName();
        if (!faces.contains(face))
            faces << face;
    }
    return faces;
}

// A face that shapes Arabic: joined letters need its Arabic tables, which the Arabic
// faces have and a Latin face's light or thin cut lacks.
bool shapesArabic(const QString &face)
{
    return face.contains(QLatin1String("Arabic"));
}

TEST(ArabicFont, BannerButtonAndTableCellDrawArabicWithAnArabicFace)
{
    // Taken before the application starts, so that it is the font to go back to.
    const QFont saved = QApplication::font();
    {
        TempDatabase t;
        MyApp app;
        app.start();
        MainWindow *window = app.window();
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        auto *button = new CustomButton(kArabic, QString(), [] {});
        column->addWidget(button);
        auto *cell = new QLabel(kArabic);
        column->addWidget(new CustomDataTable({new QLabel(QStringLiteral("الصنف"))}, {{cell}}));
        Router::instance().pushWidget(body);
        SnackbarHost *snackbars = window->snackbars();
        // The texts stay Arabic in both rounds, as a shop's own data does while the program runs
        // in English.
        for (const char *language : {"ar", "en"}) {
            SCOPED_TRACE(language);
            Translator::instance().setLanguage(QString::fromLatin1(language));
            snackbars->enqueue(kit_style::kGreen, QStringLiteral("نجاح"), kArabic);
            QApplication::processEvents();
            ASSERT_TRUE(snackbars->isShowing());
            QList<std::pair<const char *, QWidget *>> parts{{"button", button->button()}, {"cell", cell}};
            // The banner is found by its text, as its label is not handed out. The count of three
            // then shows that exactly one label carries it.
            for (QLabel *l : snackbars->findChildren<QLabel *>())
                if (l->text() == kArabic)
                    parts.append({"banner", l});
            ASSERT_EQ(parts.size(), 3);
            for (const auto &[name, widget] : parts) {
                SCOPED_TRACE(name);
                // Events have been handled by now, so each widget reports the font it was given by
                // its parents and style.
                const QStringList faces = facesDrawing(kArabicWord, widget->font());
                ASSERT_FALSE(faces.isEmpty());
                for (const QString &face : faces)
                    EXPECT_TRUE(shapesArabic(face)) << face.toStdString();
            }
            // Pictures are saved only when the environment names a folder for them.
            if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty())
                window->grab().save(dir + QStringLiteral("/arabic_font_%1.png").arg(QLatin1String(language)));
            // Takes this banner away so that the next round shows its own and does not find two.
            snackbars->dismissCurrent();
        }
        Router::instance().clearPages();
        QApplication::processEvents();
    }
    Translator::instance().setLanguage(QString());
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::setFont(saved);
}

} // namespace

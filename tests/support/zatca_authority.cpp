/*
 * Checks e-invoices with the authority's own schemas and rule sets by running outside programs,
 * and makes test certificates. folder() finds the material and sdkPath() builds paths into it.
 * Each check writes the invoices to a temporary folder, starts xmllint or Saxon through run(), and
 * turns the exit code and output into error texts. ruleErrors() and ruleWarnings() share one path,
 * failedAssertions(), and differ in the flag they collect. certificateFor() stands apart and works
 * in memory with OpenSSL.
 */
#include "support/zatca_authority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace zatca_authority {

namespace {

const char *kSaxon = "/usr/share/java/Saxon-HE.jar";
const char *kRuleSets[] = {"Data/Rules/schematrons/20210819_ZATCA_E-invoice_Validation_Rules.xsl",
                           "Data/Rules/schematrons/CEN-EN16931-UBL.xsl"};

// Blocks for up to 120000 ms (two minutes). Both output channels are merged, so a complaint
// reaches the caller whichever one the program prints to. A crash is reported as exit code -1,
// which no caller can take for success.
QString run(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    p.waitForFinished(120000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// The failed assertions of one rule report flagged "error" (or "fatal"), or "warning".
QStringList failedOf(const QString &path, bool warnings)
{
    QFile file(path);
    // A missing report becomes an error line itself; an empty list would read as an invoice that
    // passed.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("no rule report: ") + path};
    QStringList errors;
    QXmlStreamReader reader(&file);
    bool inError = false;
    QString id;
    while (!reader.atEnd()) {
        reader.readNext();
        // name() is the local name, so the report's namespace prefix does not matter.
        if (reader.isStartElement() && reader.name() == QLatin1String("failed-assert")) {
            const auto flag = reader.attributes().value(QLatin1String("flag"));
            inError = warnings ? flag == QLatin1String("warning")
                               : flag == QLatin1String("error") || flag == QLatin1String("fatal");
            id = reader.attributes().value(QLatin1String("id")).toString();
        } else if (inError && reader.isStartElement() && reader.name() == QLatin1String("text")) {
            // The message is a child of the failed assertion, so the id was kept from the start
            // tag. Clearing inError afterwards takes one text per assertion and skips texts
            // outside a wanted one.
            errors << id + QStringLiteral(": ") + reader.readElementText().simplified();
            inError = false;
        }
    }
    return errors;
}

} // namespace

QString folder()
{
    // A folder named in the environment wins and is returned as it stands, without a look at the
    // disk.
    const QString named = qEnvironmentVariable("MORVITH_EINVOICE_SDK");
    if (!named.isEmpty())
        return named;
    QDir dir(QStringLiteral(MORVITH_SOURCE_DIR));
    // Looks in the source folder and up to four folders above it, stopping early at the root. The
    // test is for zatca-sdk, but the folder returned is its parent, because sdkPath() adds that
    // part itself.
    for (int up = 0; up < 5; ++up) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("shared/einvoice/zatca-sdk"))))
            return dir.filePath(QStringLiteral("shared/einvoice"));
        if (!dir.cdUp())
            break;
    }
    return {};
}

QString sdkPath(const QString &relative)
{
    // Needs a folder() that is not empty, since QDir takes an empty path as the working directory;
    // ask schemaAvailable() or rulesAvailable() first.
    return QDir(folder()).filePath(QStringLiteral("zatca-sdk/") + relative);
}

bool schemaAvailable()
{
    return !folder().isEmpty();
}

QString schemaErrors(const QString &xml)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.xml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(xml.toUtf8());
    file.close();
    int code = 0;
    const QString out = run(QStringLiteral("xmllint"),
                            {QStringLiteral("--noout"), QStringLiteral("--schema"),
                             sdkPath(QStringLiteral("Data/Schemas/xsds/UBL2.1/xsd/maindoc/UBL-Invoice-2.1.xsd")), path},
                            &code);
    // The exit code decides, not the text: xmllint also prints a line for a file that validates.
    return code == 0 ? QString() : out;
}

bool rulesAvailable()
{
    return QFileInfo::exists(QString::fromLatin1(kSaxon)) && !folder().isEmpty();
}

namespace {

// Runs Saxon once per rule set over the whole input folder, so Java starts twice however many
// invoices there are. The index ties everything together: document 1 is in/d1.xml, its reports are
// out0/d1.xml and out1/d1.xml, and its failures land in errors[1], those of the first rule set
// before those of the second.
std::vector<QStringList> failedAssertions(const std::vector<QString> &documents, bool warnings)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("in"));
    for (size_t i = 0; i < documents.size(); ++i) {
        QFile file(dir.filePath(QStringLiteral("in/d%1.xml").arg(i)));
        file.open(QIODevice::WriteOnly);
        file.write(documents[i].toUtf8());
    }
    std::vector<QStringList> errors(documents.size());
    int set = 0;
    for (const char *rules : kRuleSets) {
        const QString out = dir.filePath(QStringLiteral("out%1").arg(set++));
        QDir().mkpath(out);
        int code = 0;
        const QString log = run(QStringLiteral("java"),
                                {QStringLiteral("-cp"), QString::fromLatin1(kSaxon), QStringLiteral("net.sf.saxon.Transform"),
                                 QStringLiteral("-s:") + dir.filePath(QStringLiteral("in")),
                                 QStringLiteral("-xsl:") + sdkPath(QString::fromLatin1(rules)), QStringLiteral("-o:") + out},
                                &code);
        for (size_t i = 0; i < documents.size(); ++i) {
            // One exit code covers the whole folder, so a failed run is noted against every
            // document and none of them looks valid.
            if (code != 0)
                errors[i] << QStringLiteral("the rule run failed: ") + log;
            else
                errors[i] << failedOf(QDir(out).filePath(QStringLiteral("d%1.xml").arg(i)), warnings);
        }
    }
    return errors;
}

} // namespace

std::vector<QStringList> ruleErrors(const std::vector<QString> &documents)
{
    return failedAssertions(documents, false);
}

std::vector<QStringList> ruleWarnings(const std::vector<QString> &documents)
{
    return failedAssertions(documents, true);
}

QByteArray certificateFor(const QByteArray &privateKeyPem)
{
    BIO *bio = BIO_new_mem_buf(privateKeyPem.constData(), int(privateKeyPem.size()));
    EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // A new issuer key for each call, freed at the end: the signature is real, but no issuer
    // certificate exists to check it against.
    EVP_PKEY *ca = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "secp256k1");
    if (!key || !ca)
        throw std::runtime_error("test certificate keys");
    X509 *x = X509_new();
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 0x6F00AB12);
    // Valid from now for 3600 * 24 * 365 = 31536000 seconds, one year.
    X509_gmtime_adj(X509_getm_notBefore(x), 0);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24 * 365);
    // Entries are appended in call order, and that order is part of the encoded name.
    X509_NAME *issuer = X509_NAME_new();
    X509_NAME_add_entry_by_txt(issuer, "DC", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("local"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(issuer, "DC", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(issuer, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Test-SubCA-1"), -1, -1, 0);
    X509_set_issuer_name(x, issuer);
    X509_NAME *subject = X509_NAME_new();
    X509_NAME_add_entry_by_txt(subject, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("SA"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Test Unit"), -1, -1, 0);
    X509_set_subject_name(x, subject);
    X509_set_pubkey(x, key);
    // Signed last, because the signature covers the fields set above; a field changed after this
    // would make it invalid.
    X509_sign(x, ca, EVP_sha256());
    unsigned char *der = nullptr;
    // With a null pointer passed in, i2d_X509 allocates the buffer itself, hence the
    // OPENSSL_free() below.
    const int length = i2d_X509(x, &der);
    const QByteArray out = QByteArray(reinterpret_cast<const char *>(der), length).toBase64();
    OPENSSL_free(der);
    X509_NAME_free(issuer);
    X509_NAME_free(subject);
    X509_free(x);
    EVP_PKEY_free(key);
    EVP_PKEY_free(ca);
    return out;
}

} // namespace zatca_authority

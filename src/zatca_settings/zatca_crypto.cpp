/*
 * Wraps OpenSSL for the signing work of a station: digests, a secp256k1 key, the signing request
 * built from it, signatures, and the reading of a certificate into plain fields. Keys travel
 * between the functions as PEM text, so generatePrivateKeyPem comes first and its result is handed
 * to buildCsrPem and sign, which parse it again on each call. OpenSSL objects stay inside; callers
 * get byte arrays and strings of their own. The failures that are detected end in a
 * std::runtime_error raised through fail, and no state is kept between calls.
 */
#include "zatca_settings/zatca_crypto.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zatca_crypto {

namespace {

// Makes an OpenSSL free function part of the pointer's type, so the smart pointers below hold no
// extra function pointer. The function must return void, which is why Bio uses BIO_free_all and
// not BIO_free, which returns an int.
template <class T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Req = std::unique_ptr<X509_REQ, Deleter<X509_REQ, X509_REQ_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Name = std::unique_ptr<X509_NAME, Deleter<X509_NAME, X509_NAME_free>>;
using MdContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Big = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what);
}

// The memory belongs to the BIO, so the text is copied out before the caller lets the BIO go.
QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

Key readKey(const QByteArray &pem)
{
    // The BIO reads the caller's bytes in place without copying them, so pem has to outlive it.
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        fail("the station's private key cannot be read");
    return key;
}

// An empty value adds no entry at all, so an unset field is absent from the name instead of
// present and blank. The -1 appends, which makes the order of the calls the order of the entries
// in the name.
void addEntry(X509_NAME *name, const char *field, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    if (utf8.isEmpty())
        return;
    if (X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                   int(utf8.size()), -1, 0) != 1)
        fail(std::string("the request field ") + field + " cannot be set");
}

// The certificate template name: an extension the gateway reads by its OID.
X509_EXTENSION *templateExtension(const QString &templateName)
{
    const QByteArray text = templateName.toLatin1();
    std::unique_ptr<ASN1_STRING, Deleter<ASN1_STRING, ASN1_STRING_free>> printable(ASN1_PRINTABLESTRING_new());
    if (!printable || ASN1_STRING_set(printable.get(), text.constData(), int(text.size())) != 1)
        fail("the certificate template cannot be set");
    unsigned char *der = nullptr;
    // Given a null pointer, OpenSSL allocates the output itself. The result is the text with its
    // DER header: 5 characters become 7 bytes, one for the type, one for the length and 5 of text.
    // An extension's value is DER wrapped in an octet string, hence the second step below.
    const int length = i2d_ASN1_PRINTABLESTRING(printable.get(), &der);
    if (length <= 0)
        fail("the certificate template cannot be set");
    std::unique_ptr<ASN1_OCTET_STRING, Deleter<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free>> octets(ASN1_OCTET_STRING_new());
    ASN1_OCTET_STRING_set(octets.get(), der, length);
    OPENSSL_free(der);
    std::unique_ptr<ASN1_OBJECT, Deleter<ASN1_OBJECT, ASN1_OBJECT_free>> oid(OBJ_txt2obj("1.3.6.1.4.1.311.20.2", 1));
    X509_EXTENSION *ext = X509_EXTENSION_create_by_OBJ(nullptr, oid.get(), 0, octets.get());
    if (!ext)
        fail("the certificate template cannot be set");
    // The caller owns the extension; buildCsrPem hands it to its stack, which frees it.
    return ext;
}

// The unit's identity as a directory name in the subject alternative name.
X509_EXTENSION *identityExtension(const CsrFields &f)
{
    Name dir(X509_NAME_new());
    addEntry(dir.get(), "SN", f.serialNumber);
    addEntry(dir.get(), "UID", f.vatNumber);
    addEntry(dir.get(), "title", f.invoiceType);
    addEntry(dir.get(), "registeredAddress", f.address);
    addEntry(dir.get(), "businessCategory", f.industry);
    GENERAL_NAMES *names = sk_GENERAL_NAME_new_null();
    GENERAL_NAME *general = GENERAL_NAME_new();
    // Ownership moves along here: the directory name passes to the general name, and that to the
    // list, so freeing the list frees all three. The extension holds its own encoded form and
    // outlives them.
    GENERAL_NAME_set0_value(general, GEN_DIRNAME, dir.release());
    sk_GENERAL_NAME_push(names, general);
    X509_EXTENSION *ext = X509V3_EXT_i2d(NID_subject_alt_name, 0, names);
    GENERAL_NAMES_free(names);
    if (!ext)
        fail("the unit's identity cannot be set");
    return ext;
}

} // namespace

QByteArray sha256(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        fail("SHA-256 failed");
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

// The Base64 is taken over the hex text, not over the raw digest: 32 bytes become 64 hex
// characters and then 88 Base64 characters, where the raw digest would give 44.
QByteArray hexDigestBase64(const QByteArray &bytes)
{
    return sha256(bytes).toHex().toBase64();
}

QByteArray generatePrivateKeyPem()
{
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "secp256k1"));
    if (!key)
        fail("no secp256k1 key could be made");
    Bio bio(BIO_new(BIO_s_mem()));
    // No cipher is given, so the PEM text holds the key unencrypted and protecting it is up to the
    // caller.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        fail("the new key cannot be written");
    return bioText(bio.get());
}

QByteArray buildCsrPem(const QByteArray &privateKeyPem, const CsrFields &f)
{
    Key key = readKey(privateKeyPem);
    Req req(X509_REQ_new());
    // The version field counts from zero: 0 stands for version 1 of the request format.
    if (!req || X509_REQ_set_version(req.get(), 0) != 1)
        fail("the request cannot be made");
    // This pointer leads into the request, so entries added to it change the request directly and
    // it must not be freed here.
    X509_NAME *subject = X509_REQ_get_subject_name(req.get());
    addEntry(subject, "C", f.country);
    addEntry(subject, "OU", f.organizationUnit);
    addEntry(subject, "O", f.organizationName);
    addEntry(subject, "CN", f.commonName);

    STACK_OF(X509_EXTENSION) *exts = sk_X509_EXTENSION_new_null();
    sk_X509_EXTENSION_push(exts, templateExtension(f.templateName));
    sk_X509_EXTENSION_push(exts, identityExtension(f));
    // The request takes an encoded copy of the extensions, so the stack and its contents are freed
    // whether or not this worked.
    const int added = X509_REQ_add_extensions(req.get(), exts);
    sk_X509_EXTENSION_pop_free(exts, X509_EXTENSION_free);
    if (added != 1)
        fail("the request's extensions cannot be added");

    // The signature covers the subject, the public key and the extensions, so signing comes last;
    // a later change to any of them would make it invalid. X509_REQ_sign answers the signature's
    // size, not 1, on success.
    if (X509_REQ_set_pubkey(req.get(), key.get()) != 1 || X509_REQ_sign(req.get(), key.get(), EVP_sha256()) <= 0)
        fail("the request cannot be signed");
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509_REQ(bio.get(), req.get()) != 1)
        fail("the request cannot be written");
    return bioText(bio.get());
}

// The message is hashed with SHA-256 as part of signing, so callers pass the message itself; a
// digest passed here would be hashed once more.
QByteArray sign(const QByteArray &privateKeyPem, const QByteArray &message)
{
    Key key = readKey(privateKeyPem);
    MdContext ctx(EVP_MD_CTX_new());
    size_t length = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(message.constData()),
                          size_t(message.size())) != 1)
        fail("the document cannot be signed");
    QByteArray signature(int(length), '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size())) != 1)
        fail("the document cannot be signed");
    signature.truncate(int(length));
    return signature;
}

Certificate readCertificate(const QByteArray &base64OrPem)
{
    QByteArray text = base64OrPem.trimmed();
    // Of a PEM text only the part between the first line and the end marker is kept. If either is
    // missing the text becomes empty, and the parse below then fails with an exception.
    if (text.startsWith("-----BEGIN")) {
        const int start = text.indexOf('\n');
        const int end = text.indexOf("-----END");
        text = start < 0 || end < start ? QByteArray() : text.mid(start + 1, end - start - 1);
    }
    // Line breaks are taken out because this text is also handed back as the certificate's Base64
    // form, in one unbroken line.
    QByteArray base64;
    for (const char c : text)
        if (!QChar::isSpace(uchar(c)))
            base64 += c;
    const QByteArray der = QByteArray::fromBase64(base64);
    // d2i_X509 moves the pointer it is given past what it has read, so it gets one of its own.
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    Cert x(d2i_X509(nullptr, &p, long(der.size())));
    if (!x)
        fail("the certificate cannot be read");

    Certificate c;
    c.base64 = base64;

    Bio bio(BIO_new(BIO_s_mem()));
    // The issuer is printed last entry first, with a comma and a space between entries: a name
    // stored as C, O, CN reads "CN=..., O=..., C=...". Special characters in the values are
    // escaped, and letters outside ASCII stay as UTF-8.
    const unsigned long flags = XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV | XN_FLAG_FN_SN | ASN1_STRFLGS_ESC_2253
                                | ASN1_STRFLGS_ESC_CTRL | ASN1_STRFLGS_UTF8_CONVERT | ASN1_STRFLGS_DUMP_UNKNOWN
                                | ASN1_STRFLGS_DUMP_DER;
    X509_NAME_print_ex(bio.get(), X509_get_issuer_name(x.get()), 0, flags);
    c.issuerName = QString::fromUtf8(bioText(bio.get()));

    // The serial number goes through a big number because it can be longer than 64 bits. It is
    // written in decimal, so the bytes 01 00 read "256".
    Big serial(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x.get()), nullptr));
    char *decimal = serial ? BN_bn2dec(serial.get()) : nullptr;
    if (!decimal)
        fail("the certificate's serial number cannot be read");
    c.serialNumber = QString::fromLatin1(decimal);
    OPENSSL_free(decimal);

    unsigned char *spki = nullptr;
    // This is the whole public key structure, with the algorithm and curve in front of the key
    // bits, not the bare curve point.
    const int spkiLength = i2d_PUBKEY(X509_get0_pubkey(x.get()), &spki);
    if (spkiLength <= 0)
        fail("the certificate's public key cannot be read");
    c.publicKeyDer = QByteArray(reinterpret_cast<const char *>(spki), spkiLength);
    OPENSSL_free(spki);

    const ASN1_BIT_STRING *signature = nullptr;
    // This is the issuer's signature on the certificate, not one made with the station's key. The
    // pointer belongs to the certificate, so the bytes are copied.
    X509_get0_signature(&signature, nullptr, x.get());
    if (!signature)
        fail("the certificate's signature cannot be read");
    c.signatureDer = QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(signature)),
                                ASN1_STRING_length(signature));
    return c;
}

// Takes off one layer of Base64 and does not look at what is inside. readCertificate expects
// Base64 or PEM text, so the result suits it only when the token wraps such text, not bare DER
// bytes.
QByteArray certificateFromToken(const QString &binarySecurityToken)
{
    return QByteArray::fromBase64(binarySecurityToken.trimmed().toLatin1());
}

} // namespace zatca_crypto

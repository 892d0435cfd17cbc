/*
 * Turns an invoice's XML into the bytes that its hash is taken over. invoiceDigest passes the text
 * to strippedCanonicalForm, which parses it into a tree, cuts the excluded elements out of that
 * tree and serialises the rest; the result is then hashed. Cutting comes before serialising, so
 * the content of those elements does not reach the digest. No state is kept between calls.
 */
#include "zatca_settings/zatca_canonical.h"

#include "zatca_settings/zatca_crypto.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace zatca_canonical {

namespace {

struct DocFree {
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
struct ContextFree {
    void operator()(xmlXPathContext *c) const { xmlXPathFreeContext(c); }
};
struct ObjectFree {
    void operator()(xmlXPathObject *o) const { xmlXPathFreeObject(o); }
};

const xmlChar *x(const char *s)
{
    return reinterpret_cast<const xmlChar *>(s);
}

} // namespace

QByteArray strippedCanonicalForm(const QByteArray &xml)
{
    // No network, no entity expansion from outside: the text is our own or a sample.
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR
                                                                               | XML_PARSE_NOWARNING));
    if (!doc)
        throw std::runtime_error("the invoice document is not well-formed XML");
    std::unique_ptr<xmlXPathContext, ContextFree> ctx(xmlXPathNewContext(doc.get()));
    // XPath knows no prefixes of its own. These are bound to the namespace names, so the prefixes
    // the document itself uses do not matter.
    xmlXPathRegisterNs(ctx.get(), x("ext"), x(kExtNamespace));
    xmlXPathRegisterNs(ctx.get(), x("cac"), x(kCacNamespace));
    xmlXPathRegisterNs(ctx.get(), x("cbc"), x(kCbcNamespace));
    std::unique_ptr<xmlXPathObject, ObjectFree> found(xmlXPathEvalExpression(
        x("/*/ext:UBLExtensions | /*/cac:Signature | /*/cac:AdditionalDocumentReference[cbc:ID='QR']"), ctx.get()));
    if (!found)
        throw std::runtime_error("the invoice document cannot be searched");
    std::vector<xmlNode *> removed;
    if (found->nodesetval)
        for (int i = 0; i < found->nodesetval->nodeNr; ++i)
            removed.push_back(found->nodesetval->nodeTab[i]);
    // The result object still points at the nodes and looks at them when it is freed, so it has to
    // go before they do.
    found.reset();
    // Each match is a child of the root element, so none lies inside another and no node is freed
    // twice.
    for (xmlNode *node : removed) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }
    xmlChar *out = nullptr;
    const int size = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_1, nullptr, 0, &out);
    if (size < 0 || !out)
        throw std::runtime_error("the invoice document cannot be canonicalised");
    QByteArray canonical(reinterpret_cast<const char *>(out), size);
    xmlFree(out);
    return canonical;
}

QByteArray invoiceDigest(const QByteArray &xml)
{
    return zatca_crypto::sha256(strippedCanonicalForm(xml));
}

} // namespace zatca_canonical

// A server reply whose one object has 200,000 members, read the way Online mode reads
// every reply: the body decoded, parsed into an ordered JSON map and a few members looked
// up. Prints the best of three runs for 50k, 100k and 200k members, so that the growth
// with the size can be seen (linear: about twice the time for twice the members), and,
// for comparison, the ordered type's own parser on the 50k reply.
#include "core/class/crud.h"
#include "core/functions/mask_secrets.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

QByteArray reply(int members)
{
    std::string body = R"({"status":"success","data":{"id":7,"user_name":"amina","name":"A","user_type":"admin"})";
    body.reserve(std::size_t(members) * 24);
    for (int i = 0; i < members; ++i)
        body += ",\"member_" + std::to_string(i) + "\":\"value " + std::to_string(i) + "\"";
    body += "}";
    return QByteArray::fromStdString(body);
}

template <class F>
double bestMs(F &&run)
{
    double best = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int members : {50000, 100000, 200000}) {
        const QByteArray body = reply(members);
        std::size_t found = 0;
        const double ms = bestMs([&] {
            const QString text = decodeReplyText(body, "application/json");
            const QByteArray utf8 = text.toUtf8();
            const Json map = json::parseLinear(std::string_view(utf8.constData(), std::size_t(utf8.size())));
            found += map.contains("status") + map.contains("data") + map.contains("member_" + std::to_string(members - 1));
        });
        std::printf("reply of %6d members (%5.1f MB): %8.1f ms  (%zu lookups found)\n", members,
                    body.size() / 1048576.0, ms, found);
    }
    const QString big = QString::fromUtf8(reply(200000));
    std::printf("console masking of the 200000-member reply: %8.1f ms\n", bestMs([&] { (void)maskSecrets(big); }));
    const QByteArray small = reply(50000);
    const double old = bestMs([&] { (void)Json::parse(small.constData(), small.constData() + small.size()); });
    std::printf("ordered type's own parser, 50000 members:   %8.1f ms\n", old);
    return 0;
}

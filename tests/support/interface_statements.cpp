/*
 * Collects the call stack behind each statement reported through database_thread::record while the
 * tests run, and turns the stacks into a text report when the program ends. During the run heard()
 * stores raw offsets and counts in m_sites, keyed by the stack itself, without looking up names or
 * lines. At the end write() has resolve() pass the offsets to addr2line in one batch, then uses
 * the path checks isLow and isData to choose the frame each statement is charged to. m_sites is
 * filled under m_mutex but read without it, so the callback has to be removed before the report is
 * built.
 */
#include "support/interface_statements.h"

#include "core/services/database_thread.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Frames beyond the innermost 96 are cut off, so stacks that differ only further out count as the
// same one.
constexpr int kDepth = 96;
constexpr std::uintptr_t kElsewhere = UINTPTR_MAX;   // a frame in Qt, SQLite or the C library
constexpr int kTestsKept = 4;
constexpr int kShortStack = 8;

struct Frame {
    QString function;
    QString file;   // relative to the checkout, or empty outside it
    int line = 0;
};

// One distinct stack. The statement text is that of the first arrival; later ones with the same
// stack only add to the count and tests.
struct Site {
    QString statement;
    QStringList tests;
    int moreTests = 0;
    qint64 count = 0;
    std::vector<std::uintptr_t> frames;   // offsets in the test program, innermost first
};

// One place in the program's own code that made statements, with every stack that led there.
struct Group {
    QString where;
    QString function;
    QStringList statements;
    QStringList tests;
    int moreTests = 0;
    qint64 count = 0;
    QStringList stack;
};

// The checkout's relative path of a file named in the debug information, or empty for a
// file of Qt, the compiler's headers or generated code.
QString inCheckout(const QString &file)
{
    if (file.startsWith(QLatin1String("/usr/")) || file.contains(QLatin1String("_autogen")))
        return {};
    // Keeps the path from its src or tests directory on: "/home/u/shop/src/data/a.cpp" gives
    // "src/data/a.cpp". A path that is already relative matches too.
    static const QRegularExpression project(QStringLiteral("(?:^|/)((?:src|tests)/.+)$"));
    const QRegularExpressionMatch m = project.match(file);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool isLow(const QString &file)   // what every layer stands on: the statement's own machinery
{
    return file.startsWith(QLatin1String("src/platform/")) || file.startsWith(QLatin1String("src/core/"))
        || file.startsWith(QLatin1String("src/dynamic_currency_image/"));
}

// The data layer and the services over it: whoever called them made the statement.
bool isData(const QString &file)
{
    if (file.startsWith(QLatin1String("src/data/")))
        return true;
    const bool service = file.startsWith(QLatin1String("src/zatca_settings/")) || file.startsWith(QLatin1String("src/backup/"));
    // Interface code inside a service's directory is not data: a frame in src/backup/ui/ counts as
    // the program's own caller.
    return service && !file.contains(QLatin1String("/ui/"));
}

// The constructor's callback is on the recorded stacks and lies under tests/. Left in, it would be
// the first frame above the machinery and make the program's statements look like a test's.
bool isThisRecorder(const QString &file) { return file.endsWith(QLatin1String("support/interface_statements.cpp")); }

class Recorder : public ::testing::EmptyTestEventListener {
public:
    explicit Recorder(QString file) : m_file(std::move(file))
    {
        // The address of a function linked into the test program yields the program's load base,
        // which heard() uses to tell its frames from those of shared libraries.
        Dl_info info{};
        dladdr(reinterpret_cast<void *>(&interfaceStatementsFromEnvironment), &info);
        m_base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        m_program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        database_thread::record([this](std::string_view what) { heard(what); });
    }

    void OnTestProgramEnd(const ::testing::UnitTest &) override
    {
        // Goes before write(), which walks m_sites without the lock. The callback also holds
        // `this`, so it must not outlast the recorder.
        database_thread::record(nullptr);
        write();
    }

private:
    void heard(std::string_view what)
    {
        void *raw[kDepth];
        const int count = backtrace(raw, kDepth);
        std::vector<std::uintptr_t> frames;
        frames.reserve(std::size_t(count));
        // Entry 0 is heard() itself.
        for (int i = 1; i < count; ++i) {
            Dl_info info{};
            const auto address = reinterpret_cast<std::uintptr_t>(raw[i]);
            if (dladdr(raw[i], &info) && reinterpret_cast<std::uintptr_t>(info.dli_fbase) == m_base)
                frames.push_back(address - m_base - 1);   // the call, not the return
            else if (frames.empty() || frames.back() != kElsewhere)
                frames.push_back(kElsewhere);
        }
        const std::string key(reinterpret_cast<const char *>(frames.data()), frames.size() * sizeof(std::uintptr_t));
        // Null outside a running test, for example in a suite's set-up.
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString testName = test ? QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                                     QString::fromUtf8(test->name()))
                                      : QStringLiteral("(between tests)");
        std::lock_guard lock(m_mutex);
        Site &site = m_sites[key];
        // True only for the stack's first arrival. The key was copied from the frames earlier, so
        // they can be moved away here.
        if (site.count++ == 0) {
            site.statement = QString::fromUtf8(what.data(), qsizetype(what.size())).simplified().left(140);
            site.frames = std::move(frames);
        }
        if (!site.tests.contains(testName)) {
            if (site.tests.size() < kTestsKept)
                site.tests << testName;
            else
                ++site.moreTests;
        }
    }

    // Every offset named once to addr2line, which answers each with its inlined frames.
    QHash<std::uintptr_t, std::vector<Frame>> resolve() const
    {
        std::vector<std::uintptr_t> offsets;
        for (const auto &[key, site] : m_sites)
            for (std::uintptr_t f : site.frames)
                if (f != kElsewhere)
                    offsets.push_back(f);
        // std::unique drops only neighbouring duplicates, hence the sort.
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        QByteArray input;
        for (std::uintptr_t f : offsets)
            input += "0x" + QByteArray::number(qulonglong(f), 16) + '\n';
        QProcess addr2line;
        addr2line.start(QStringLiteral("addr2line"), {QStringLiteral("-a"), QStringLiteral("-f"), QStringLiteral("-C"),
                                                      QStringLiteral("-i"), QStringLiteral("-e"), m_program});
        addr2line.write(input);
        // addr2line reads offsets until its input ends; without this close the unlimited wait
        // below would never return.
        addr2line.closeWriteChannel();
        addr2line.waitForFinished(-1);
        QHash<std::uintptr_t, std::vector<Frame>> resolved;
        const QStringList lines = QString::fromUtf8(addr2line.readAllStandardOutput()).split(QLatin1Char('\n'));
        static const QRegularExpression addressLine(QStringLiteral("^0x[0-9a-f]+$"));
        // Takes "a.cpp:42 (discriminator 3)" as a.cpp and 42. A "?" for the line becomes 0.
        static const QRegularExpression fileLine(QStringLiteral("^(.*):(\\d+|\\?)(?: \\(discriminator \\d+\\))?$"));
        std::vector<Frame> *current = nullptr;
        for (int i = 0; i < lines.size(); ++i) {
            const QString &l = lines[i];
            if (addressLine.match(l).hasMatch()) {
                // Parsing to a number drops the zero padding, so the key equals the offset sent.
                // The pointer stays usable because nothing is inserted until the next address
                // replaces it.
                current = &resolved[std::uintptr_t(l.mid(2).toULongLong(nullptr, 16))];
                continue;
            }
            if (!current || i + 1 >= lines.size())
                continue;
            const QRegularExpressionMatch m = fileLine.match(lines[i + 1]);
            current->push_back(Frame{l, m.hasMatch() ? inCheckout(m.captured(1)) : QString(), m.captured(2).toInt()});
            // Each frame is a pair of lines, function then file, so the file line is consumed
            // here.
            ++i;
        }
        return resolved;
    }

    void write() const
    {
        const QHash<std::uintptr_t, std::vector<Frame>> resolved = resolve();
        QMap<QString, Group> program, throughData;
        qint64 testsOwn = 0;
        for (const auto &[key, site] : m_sites) {
            std::vector<Frame> frames;
            for (std::uintptr_t f : site.frames)
                for (const Frame &frame : resolved.value(f))
                    if (!frame.file.isEmpty() && !isThisRecorder(frame.file))
                        frames.push_back(frame);
            // The first of the checkout's frames above the statement's own machinery says
            // whose statement it is: a test's, the data layer's (then whoever called it), or
            // the program's.
            auto first = std::find_if(frames.begin(), frames.end(), [](const Frame &f) { return !isLow(f.file); });
            auto caller = first;
            // For frames src/core, src/data, src/widget, tests, `first` is the src/data frame and
            // the walk stops at src/widget, which gets the statement.
            while (caller != frames.end() && (isData(caller->file) || isLow(caller->file)))
                ++caller;
            if (caller == frames.end() || caller->file.startsWith(QLatin1String("tests/"))) {
                // No program code called it. With a data frame on the stack the innermost one is
                // charged; with none, the statement is only counted as the tests' own.
                auto data = std::find_if(frames.begin(), frames.end(), [](const Frame &f) { return isData(f.file); });
                if (data == frames.end()) {
                    testsOwn += site.count;
                    continue;
                }
                first = data;
            }
            const bool fromProgram = caller != frames.end() && !caller->file.startsWith(QLatin1String("tests/"));
            // The program's own statements are placed where it called the data layer or service.
            if (fromProgram)
                first = caller;
            // Different stacks reaching the same file and line merge into one group here.
            Group &group = (fromProgram ? program : throughData)[QStringLiteral("%1:%2").arg(first->file).arg(first->line)];
            group.where = QStringLiteral("%1:%2").arg(first->file).arg(first->line);
            group.function = first->function.left(160);
            group.count += site.count;
            if (!group.statements.contains(site.statement) && group.statements.size() < 3)
                group.statements << site.statement;
            for (const QString &t : site.tests) {
                if (group.tests.contains(t))
                    continue;
                if (group.tests.size() < kTestsKept)
                    group.tests << t;
                else
                    ++group.moreTests;
            }
            group.moreTests += site.moreTests;
            // Only the first stack to reach the group is shown, from above the low layers and at
            // most kShortStack lines long.
            if (group.stack.isEmpty()) {
                auto from = std::find_if(frames.begin(), frames.end(), [](const Frame &f) { return !isLow(f.file); });
                for (auto it = from; it != frames.end() && group.stack.size() < kShortStack; ++it)
                    group.stack << QStringLiteral("%1:%2 %3").arg(it->file).arg(it->line).arg(it->function.left(120));
            }
        }

        QFile out(m_file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;
        QTextStream s(&out);
        auto section = [&s](const QString &title, const QMap<QString, Group> &groups) {
            s << "# " << title << " (" << groups.size() << ")\n\n";
            for (const Group &g : groups) {
                s << "## " << g.where << "  " << g.function << "\n";
                s << "statements run: " << g.count << "\n";
                for (const QString &st : g.statements)
                    s << "  sql: " << st << "\n";
                s << "  tests: " << g.tests.join(QStringLiteral(", "));
                if (g.moreTests > 0)
                    s << " and " << g.moreTests << " more";
                s << "\n  stack:\n";
                for (const QString &f : g.stack)
                    s << "    " << f << "\n";
                s << "\n";
            }
        };
        section(QStringLiteral("Made by the program's own code on the interface thread"), program);
        section(QStringLiteral("Made by the data layer or a service, called by a test directly"), throughData);
        s << "# Left out: statements the tests made themselves: " << testsOwn << "\n";
    }

    QString m_file;
    QString m_program;
    std::uintptr_t m_base = 0;
    std::mutex m_mutex;
    std::map<std::string, Site> m_sites;
};

} // namespace

::testing::TestEventListener *interfaceStatementsFromEnvironment()
{
    const QString file = qEnvironmentVariable("MORVITH_INTERFACE_STATEMENTS");
    // An unset and an empty variable both switch recording off. Googletest deletes a listener once
    // it has been appended, so nothing here frees it.
    return file.isEmpty() ? nullptr : new Recorder(file);
}

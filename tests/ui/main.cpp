#include "platform/translator.h"
#include "support/interface_statements.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

namespace {

// Screens and the application set the process's face, language and direction; each test
// starts from the ones the process started with, whichever ran before it.
class ProcessLook : public ::testing::EmptyTestEventListener {
public:
    ProcessLook()
        : m_font(QApplication::font()), m_language(Translator::instance().language()),
          m_direction(QApplication::layoutDirection())
    {
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QApplication::setFont(m_font);
        Translator::instance().setLanguage(m_language);
        QApplication::setLayoutDirection(m_direction);
    }

private:
    QFont m_font;
    QString m_language;
    Qt::LayoutDirection m_direction;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessLook);
    if (::testing::TestEventListener *record = interfaceStatementsFromEnvironment())
        ::testing::UnitTest::GetInstance()->listeners().Append(record);
    return RUN_ALL_TESTS();
}

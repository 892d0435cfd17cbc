/*
 * Covers the branch a station has chosen and the pictures it keeps on disk. The branch test writes
 * and reads the key-value store of a TestEnv. The picture tests run ImageService on real files
 * under a fixed clock, since the saved name comes from the time. The last test runs the gallery
 * pick through an installed chooser and removes it again at the end.
 */
#include "controller/shared/branch_manager.h"
#include "core/functions/upload_files.h"
#include "core/services/image_service.h"
#include "data/model/branches_model.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

BranchesModel branch(const char *id)
{
    return BranchesModel::fromJson(Json{{"id", id}, {"name_ar", "فرع جدة"}, {"name_en", "Jeddah Branch"},
                                        {"location_ar", "جدة"}, {"location_en", "Jeddah"}});
}

TEST(BranchManager, KeepsTheStationsBranchInTheLanguageOfTheChoice)
{
    TestEnv env;
    EXPECT_FALSE(BranchManager::hasSelectedBranch());
    EXPECT_EQ(BranchManager::getSelectedBranchId(), std::nullopt);
    EXPECT_EQ(BranchManager::getSelectedBranchName(), std::nullopt);

    // The language is set before the choice, because the name and location are stored in the
    // language in force at that moment.
    env.services().setLang(QStringLiteral("en"));
    BranchManager::setSelectedBranch(branch("4"));
    EXPECT_TRUE(BranchManager::hasSelectedBranch());
    EXPECT_EQ(BranchManager::getSelectedBranchId(), QStringLiteral("4"));
    EXPECT_EQ(BranchManager::getSelectedBranchName(), QStringLiteral("Jeddah Branch"));
    EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_location")), QStringLiteral("Jeddah"));

    // A language switch leaves the stored name as chosen.
    env.services().setLang(QStringLiteral("ar"));
    EXPECT_EQ(BranchManager::getSelectedBranchName(), QStringLiteral("Jeddah Branch"));
    BranchManager::setSelectedBranch(branch("5"));
    EXPECT_EQ(BranchManager::getSelectedBranchName(), QStringLiteral("فرع جدة"));
    EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_location")), QStringLiteral("جدة"));

    // An empty id still counts as chosen.
    env.store().setString(QStringLiteral("selected_branch_id"), QString());
    // Whether a branch is chosen depends on the key being there and not on its text.
    EXPECT_TRUE(BranchManager::hasSelectedBranch());
}

class ImageStore : public ::testing::Test {
protected:
    ImageStore() { Clock::install(&clock); }
    // Takes the clock out again before the member it points to is destroyed.
    ~ImageStore() override { Clock::install(nullptr); }

    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = env.dir() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file is closed, and its bytes written out, as f goes out of scope on return, before
        // the service reads it.
        return path;
    }

    TestEnv env;
    FixedClock clock{QDateTime::fromMSecsSinceEpoch(1734355200000, Qt::UTC)};
};

TEST_F(ImageStore, CopiesIntoTheDocumentsFolderUnderATimeName)
{
    const QString folder = paths::documents() + QStringLiteral("/MorvithImages");
    // The first save has to create the folder itself.
    EXPECT_FALSE(QDir(folder).exists());
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 jpeg bytes");
    const QString saved = ImageService().saveImageToLocal(source(QStringLiteral("photo.JPEG"), jpeg));
    EXPECT_EQ(saved, folder + QStringLiteral("/img_1734355200000.png"));
    QFile copy(saved);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), jpeg);  // the bytes stay JPEG under the .png name
}

TEST_F(ImageStore, SavesInTheSameMillisecondKeepBothPictures)
{
    ImageService images;
    const QString first = images.saveImageToLocal(source(QStringLiteral("a.png"), "first"));
    // The clock stands still, so the time name is already taken by the first picture; the second
    // moves on from 1734355200000 to 1734355200001 and the first file keeps its bytes.
    const QString second = images.saveImageToLocal(source(QStringLiteral("b.png"), "second"));
    EXPECT_TRUE(first.endsWith(QStringLiteral("/img_1734355200000.png")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("/img_1734355200001.png")));
    QFile a(first);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("first"));
}

TEST_F(ImageStore, UnreadableSourceThrows)
{
    // A missing source ends in an exception, not in an empty path, so a caller has to be ready to
    // catch it.
    EXPECT_THROW(ImageService().saveImageToLocal(env.dir() + QStringLiteral("/missing.png")), std::runtime_error);
}

class FakeChooser : public FileChooser {
public:
    // Left empty it plays a cancelled dialog.
    std::optional<QString> answer;
    QStringList offered;
    std::optional<QString> chooseFile(const QStringList &extensions) override
    {
        offered = extensions;
        return answer;
    }
};

TEST(ImagePicking, OffersPicturesAndAnswersThePickOrNothing)
{
    EXPECT_EQ(fileUploadGallery(), std::nullopt);  // no chooser installed

    FakeChooser chooser;
    FileChooser::install(&chooser);
    EXPECT_EQ(fileUploadGallery(), std::nullopt);  // cancelled
    EXPECT_EQ(chooser.offered, (QStringList{QStringLiteral("png"), QStringLiteral("PNG"), QStringLiteral("jpg"),
                                            QStringLiteral("JPG"), QStringLiteral("jpeg"), QStringLiteral("JPEG")}));
    chooser.answer = QStringLiteral("/home/u/Pictures/logo.JPEG");
    EXPECT_EQ(fileUploadGallery(), QStringLiteral("/home/u/Pictures/logo.JPEG"));
    // chooser is local, so the installed pointer has to be taken back before it goes.
    FileChooser::install(nullptr);
}

} // namespace

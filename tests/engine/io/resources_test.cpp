// Resources: paths that escape the assets root are refused; missing resources give
// null and one clear message; extensionless paths find their file; loads are cached.
#include "engine/io/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/file/file_limits.h"
#include "engine/io/resource_path.h"
#include "engine/log/log.h"
#include "io_test_components.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A root "assets" with a prefab inside, a sibling "assets2" and a secret outside,
// plus a symlink from inside the root to the secret.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("facesling-res-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "assets" / "Prefabs");
        fs::create_directories(base_ / "assets2");
        Write(base_ / "assets" / "Prefabs" / "Ok.json", R"({"objects": [{"name": "Ok"}]})");
        Write(base_ / "assets2" / "x.json", R"({"objects": [{"name": "Sibling"}]})");
        Write(base_ / "secret.json", R"({"objects": [{"name": "Secret"}]})");
        fs::create_symlink(base_ / "secret.json", base_ / "assets" / "Prefabs" / "Link.json");
        fs::create_directory_symlink(base_, base_ / "assets" / "Up");
    }
    void TearDown() override { fs::remove_all(base_); }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    fs::path base_;
    engine::ComponentRegistry registry_ = iotest::MakeRegistry();
};

TEST_F(ResourcesTest, PathsThatEscapeTheRootAreRefused) {
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {"../x", "the path contains a \"..\" segment"},
        {"a/../../x", "the path contains a \"..\" segment"},
        {"Prefabs/..", "the path contains a \"..\" segment"},
        {"/etc/passwd", "the path is absolute"},
        {"..\\x", "the path contains a backslash (use '/')"},
        {"Prefabs/Link", "the path leads outside the assets root"},
        {"Up/secret", "the path leads outside the assets root"},
        {"../assets2/x", "the path contains a \"..\" segment"},
        {"", "the path is empty"},
        {std::string("Prefabs/Ok\0.json", 16), "the path contains a NUL character"},
        {"C:/x", "the path contains ':'"},
        {"Prefabs//Ok", "the path has an empty segment"},
        {"./Prefabs/Ok", "the path contains a \".\" segment"},
    };
    engine::Resources resources(base_ / "assets", &registry_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(resources.LoadPrefab(c.path), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(std::string("refused: ") + c.why), std::string::npos)
            << log.Lines()[0].text;
    }
    EXPECT_EQ(resources.CachedCount(), 0u);
}

TEST_F(ResourcesTest, ARootWhoseNameIsAPrefixOfASiblingAdmitsNothingFromTheSibling) {
    std::string why;
    // Through a symlink the resolved file is ".../assets2/x.json": it starts with the
    // root's text ".../assets" but not with its folder.
    fs::create_directory_symlink(base_ / "assets2", base_ / "assets" / "Sib");
    EXPECT_FALSE(engine::ConfineToRoot(base_ / "assets", "Sib/x.json", why));
    EXPECT_EQ(why, "the path leads outside the assets root");
    engine::Resources resources(base_ / "assets", &registry_);
    LogCapture log;
    EXPECT_EQ(resources.LoadPrefab("Sib/x"), nullptr);
    // A root given with a trailing slash or through a symlink still confines.
    fs::create_directory_symlink(base_ / "assets", base_ / "alias");
    EXPECT_TRUE(engine::ConfineToRoot(base_ / "alias", "Prefabs/Ok.json", why)) << why;
    EXPECT_TRUE(engine::ConfineToRoot(base_ / "assets/", "Prefabs/Ok.json", why)) << why;
    EXPECT_FALSE(engine::ConfineToRoot(base_ / "alias", "Prefabs/Link.json", why));
}

TEST_F(ResourcesTest, LinksThatStayInsideTheRootAreFollowedAndTheRootItselfIsNoFile) {
    // Links that end inside the root, next to the ones that lead out.
    fs::create_symlink(base_ / "assets" / "Prefabs" / "Ok.json",
                       base_ / "assets" / "Prefabs" / "Inner.json");
    fs::create_directory_symlink(base_ / "assets", base_ / "assets" / "Self");
    struct Case {
        const char* path;
        bool admitted;
    };
    const Case cases[] = {
        {"Prefabs/Ok.json", true},
        {"Prefabs/Inner.json", true},         // a link to a file of the root
        {"Self/Prefabs/Ok.json", true},       // through a link to the root
        {"Up/assets/Prefabs/Ok.json", true},  // out and back in: it ends inside
        {"Self", false},                      // the root itself, not a file in it
        {"Up/assets", false},                 // the same, reached from outside
        {"Prefabs/Link.json", false},         // a link to a file outside
        {"Up/assets2/x.json", false},         // a sibling whose name starts alike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        const auto file = engine::ConfineToRoot(base_ / "assets", c.path, why);
        EXPECT_EQ(file.has_value(), c.admitted) << why;
        if (c.admitted) {
            EXPECT_TRUE(why.empty()) << why;
            EXPECT_EQ(*file, fs::canonical(base_ / "assets" / "Prefabs" / "Ok.json"));
        } else {
            EXPECT_EQ(why, "the path leads outside the assets root");
        }
    }
    // The admitted links load the prefab they lead to.
    engine::Resources resources(base_ / "assets", &registry_);
    LogCapture log;
    for (const char* path : {"Prefabs/Inner", "Self/Prefabs/Ok"}) {
        SCOPED_TRACE(path);
        const auto prefab = resources.LoadPrefab(path);
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->Name(), "Ok");
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, MissingResourcesGiveNullAndOneClearMessage) {
    engine::Resources resources(base_ / "assets", &registry_);
    LogCapture log;
    EXPECT_EQ(resources.LoadPrefab("Prefabs/Nope"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Resource \"Prefabs/Nope\" not found under " +
                                       (base_ / "assets").string() + " (tried .json, .glb).");
}

TEST_F(ResourcesTest, ExtensionlessPathsFindTheirFileAndLoadsAreCached) {
    engine::Resources resources(base_ / "assets", &registry_);
    std::shared_ptr<engine::SceneObject> a = resources.LoadPrefab("Prefabs/Ok");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name(), "Ok");
    EXPECT_EQ(resources.LoadPrefab("Prefabs/Ok"), a);
    EXPECT_EQ(resources.CachedCount(), 1u);
    resources.ClearCache();
    EXPECT_NE(resources.LoadPrefab("Prefabs/Ok"), a);
}

TEST_F(ResourcesTest, ABrokenPrefabLogsItsFileAndPathAndIsNotCached) {
    Write(base_ / "assets" / "Prefabs" / "Bad.json", R"({"objects": [{"name": 3}]})");
    engine::Resources resources(base_ / "assets", &registry_);
    LogCapture log;
    EXPECT_EQ(resources.LoadPrefab("Prefabs/Bad"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Prefabs/Bad.json: /objects/0/name: expected a text, got an integer"));
    Write(base_ / "assets" / "Prefabs" / "Bad.json", R"({"objects": [{"name": "Fixed"}]})");
    ASSERT_TRUE(resources.LoadPrefab("Prefabs/Bad"));
    EXPECT_EQ(resources.LoadPrefab("Prefabs/Bad")->Name(), "Fixed");
}

}  // namespace

// Prefab files that each instance the next: a chain up to the limit loads; a longer
// one, even thousands of files long, is refused with one clear error instead of
// recursing until the stack runs out.
TEST_F(ResourcesTest, PrefabChainsDeeperThanTheLimitAreRefused) {
    struct Case {
        const char* name;
        int files;
        bool isLoaded;
    };
    const Case cases[] = {
        {"at the limit", engine::file_limits::kMaxLoadDepth, true},
        {"one file more", engine::file_limits::kMaxLoadDepth + 1, false},
        {"thousands", 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = std::string("Prefabs/Chain") + std::to_string(c.files) + "_";
        for (int i = 0; i < c.files; ++i) {
            const std::string next = prefix + std::to_string(i + 1);
            Write(base_ / "assets" / (prefix + std::to_string(i) + ".json"),
                  i + 1 < c.files ? R"({"objects": [{"prefab": ")" + next + R"("}]})"
                                  : R"({"objects": [{"name": "Bottom"}]})");
        }
        engine::Resources resources(base_ / "assets", &registry_);
        LogCapture log;
        std::shared_ptr<engine::SceneObject> top = resources.LoadPrefab(prefix + "0");
        EXPECT_EQ(top != nullptr, c.isLoaded);
        if (c.isLoaded) {
            EXPECT_EQ(top->Name(), "Bottom");
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error, "not loaded: resources nest deeper than 32 files"),
                      1);
        }
    }
}

// The desktop's pictures folder: which folder a user-dirs file names (read as data,
// never run), the fall-back to ~/Pictures, and writing a picture there without ever
// replacing a file, with a clear error where it cannot be written.

#include "engine/platform/picture_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const std::string& name) {
    // The process id keeps test processes running side by side out of each other's folders, and
    // the name separates the tests within one process.
    fs::path dir = fs::temp_directory_path() /
                   ("facesling-pictures-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier run or loop pass left behind, so file names start out unused.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next line reads it.
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators pass bytes through unchanged, whitespace included. A file that
    // cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PixelImage Image(int width, int height) {
    PixelImage image;
    image.width = width;
    image.height = height;
    // Alpha is 200 as well, so the image is not opaque until something makes it so. The width is
    // widened first so that the product is worked out in size_t.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 200);
    return image;
}

// The PNG header's size, read from its IHDR chunk.
std::pair<int, int> PngSize(const std::vector<std::uint8_t>& png) {
    // PNG stores its numbers with the highest byte first, so the bytes 0, 0, 0, 6 read as 6.
    auto word = [&](size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    // The length is checked first because the height's last byte is at index 23. The letters
    // belong to the signature and to the IHDR chunk type; {0, 0} matches no size that a test
    // expects.
    if (png.size() < 24 || png[1] != 'P' || png[12] != 'I') return {0, 0};
    return {word(16), word(20)};
}

struct UserDirsCase {
    const char* what;
    const char* text;
    // An empty string means there is no home folder, which rules out the $HOME form but not an
    // absolute path.
    const char* home;
    const char* expected;  // "" = the file names no usable folder
};

TEST(PictureFolder, TheUserDirsFileNamesAFolderOnlyInItsSafeForms) {
    // A value that would need a shell is refused as a whole, never expanded in part: "/data/$USER"
    // gives nothing rather than "/data/". The last assignment decides even when it is bad, so a
    // relative path after a good line gives nothing instead of bringing back the earlier folder.
    const UserDirsCase cases[] = {
        {"home form", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann", "/home/ann/Bilder"},
        {"absolute form", "XDG_PICTURES_DIR=\"/data/shots\"\n", "/home/ann", "/data/shots"},
        {"bare value", "XDG_PICTURES_DIR=$HOME/Pics\n", "/home/ann", "/home/ann/Pics"},
        {"with the rest of a real file",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "  XDG_PICTURES_DIR=\"$HOME/Photos\"  # mine\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
         "/home/ann", "/home/ann/Photos"},
        {"the last assignment counts",
         "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", "/home/ann",
         "/home/ann/New"},
        {"a later bad line is not skipped over",
         "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"Relative\"\n", "/home/ann", ""},
        {"command substitution", "XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", "/home/ann", ""},
        {"backticks", "XDG_PICTURES_DIR=\"$HOME/`id`\"\n", "/home/ann", ""},
        {"another variable", "XDG_PICTURES_DIR=\"$XDG_DATA_HOME/p\"\n", "/home/ann", ""},
        {"a variable further on", "XDG_PICTURES_DIR=\"/data/$USER\"\n", "/home/ann", ""},
        {"relative path", "XDG_PICTURES_DIR=\"Pictures\"\n", "/home/ann", ""},
        {"switched off ($HOME/ alone)", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann", ""},
        {"unclosed quote", "XDG_PICTURES_DIR=\"$HOME/Pics\n", "/home/ann", ""},
        {"text after the quote", "XDG_PICTURES_DIR=\"$HOME/a\" ; rm x\n", "/home/ann", ""},
        {"commented out", "# XDG_PICTURES_DIR=\"/data/shots\"\n", "/home/ann", ""},
        {"another key", "XDG_PICTURES_DIRX=\"/data/shots\"\n", "/home/ann", ""},
        {"home form without a home", "XDG_PICTURES_DIR=\"$HOME/Pics\"\n", "", ""},
        {"absolute form without a home", "XDG_PICTURES_DIR=\"/data/shots\"\n", "", "/data/shots"},
        {"empty file", "", "/home/ann", ""},
    };
    for (const UserDirsCase& c : cases)
        EXPECT_EQ(PicturesDirFromUserDirs(c.text, c.home), fs::path(c.expected)) << c.what;
}

struct FolderCase {
    const char* what;
    bool hasHome;
    bool hasConfigHome;             // XDG_CONFIG_HOME set (else HOME/.config is read)
    const char* userDirs;           // null: no user-dirs file
    const char* expectedBelowRoot;  // "" = no folder (an error)
};

TEST(PictureFolder, XdgsFolderElsePicturesInHomeElseAClearError) {
    // A file whose value is refused behaves like no file at all, and the answer falls back to
    // Pictures in the home. Without a home there is nothing to fall back to, so only an absolute
    // folder still works.
    const FolderCase cases[] = {
        {"config home's file, home form", true, true, "XDG_PICTURES_DIR=\"$HOME/Shots\"\n",
         "home/Shots"},
        {"~/.config's file when XDG_CONFIG_HOME is unset", true, false,
         "XDG_PICTURES_DIR=\"$HOME/Shots\"\n", "home/Shots"},
        {"no file", true, true, nullptr, "home/Pictures"},
        {"a hostile file", true, true, "XDG_PICTURES_DIR=\"$(touch /tmp/x)\"\n", "home/Pictures"},
        {"a relative folder", true, true, "XDG_PICTURES_DIR=\"Shots\"\n", "home/Pictures"},
        {"no home, absolute form", false, true, "XDG_PICTURES_DIR=\"@/abs\"\n", "abs"},
        {"no home, home form", false, true, "XDG_PICTURES_DIR=\"$HOME/Shots\"\n", ""},
        {"no home, no config home", false, false, nullptr, ""},
    };
    for (const FolderCase& c : cases) {
        fs::path root = FreshDir("folder");
        PictureFolderEnv env;
        if (c.hasHome) env.home = (root / "home").string();
        // Where the user-dirs file is to be found in this case: under the config home if that is
        // set, else under .config in the home.
        const fs::path config = c.hasConfigHome ? root / "config" : root / "home" / ".config";
        if (c.hasConfigHome) env.configHome = config.string();
        if (c.userDirs) {
            std::string text = c.userDirs;
            // The @ stands for the temporary root, whose path is known only at run time: "@/abs"
            // becomes the root followed by "/abs".
            if (auto at = text.find('@'); at != std::string::npos)
                text.replace(at, 1, root.string());
            WriteText(config / "user-dirs.dirs", text);
        }
        std::string error;
        // The folders expected here are never created by the test, so finding one must not depend
        // on its being there.
        fs::path folder = FindPicturesFolder(env, error);
        if (*c.expectedBelowRoot) {
            EXPECT_EQ(folder, root / c.expectedBelowRoot) << c.what;
            EXPECT_EQ(error, "") << c.what;
        } else {
            EXPECT_TRUE(folder.empty()) << c.what << ": " << folder;
            // With neither a home nor a usable absolute folder, the message has to mention HOME so
            // that the user can tell what is unset.
            EXPECT_NE(error.find("HOME"), std::string::npos) << c.what << ": " << error;
        }
        fs::remove_all(root);
    }
}

TEST(PictureFolder, APictureNeverReplacesAFileAndTheFolderIsMadeWhenMissing) {
    fs::path root = FreshDir("no-overwrite");
    // Neither Pictures nor New exists yet, so the first write has to create two levels.
    const fs::path folder = root / "Pictures" / "New";
    const std::string name = "facesling-level-3-2026-12-24-201503.png";
    std::string error;
    // Two saves in the same second have the same name: both are kept.
    fs::path first = WriteNewFile(folder, name, {1, 2, 3}, error);
    // Different bytes go into each file, so the reads below show which call wrote it. The number
    // goes before the extension and starts at 2.
    fs::path second = WriteNewFile(folder, name, {4, 5}, error);
    fs::path third = WriteNewFile(folder, name, {6}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(first, folder / name);
    EXPECT_EQ(second, folder / "facesling-level-3-2026-12-24-201503-2.png");
    EXPECT_EQ(third, folder / "facesling-level-3-2026-12-24-201503-3.png");
    // Read only after the later saves, which shows that they left the first file alone.
    EXPECT_EQ(ReadBytes(first), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(second), (std::vector<std::uint8_t>{4, 5}));
    // A name taken by a folder is passed over too.
    fs::create_directories(folder / "taken.png");
    EXPECT_EQ(WriteNewFile(folder, "taken.png", {7}, error), folder / "taken-2.png");
    fs::remove_all(root);
}

TEST(PictureFolder, AFolderThatCannotBeWrittenGivesAnErrorNamingIt) {
    fs::path root = FreshDir("unwritable");
    WriteText(root / "plain-file", "not a folder");
    // A plain file stands where a parent folder would have to be, so the folder cannot be made by
    // anyone, root included. This case therefore runs for all users.
    std::vector<fs::path> folders = {root / "plain-file" / "Pictures"};
    // Permissions stop everyone but root.
    if (::geteuid() != 0) {
        fs::create_directories(root / "locked");
        // Read and execute without write: the folder can be entered and listed, but no file can be
        // created in it.
        fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(root / "locked");
    }
    for (const fs::path& folder : folders) {
        std::string error;
        EXPECT_TRUE(WriteNewFile(folder, "a.png", {1}, error).empty()) << folder;
        EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
        // The whole save is tried as well as the bare write, so the folder's name must survive
        // into the outcome's error.
        PictureOutcome o = SavePictureInFolder(folder, "a.png", Image(4, 2), "");
        EXPECT_EQ(o.state, PictureOutcome::State::Failed) << folder;
        EXPECT_NE(o.error.find(folder.string()), std::string::npos) << o.error;
    }
    std::error_code ec;
    // Gives the locked folder its write permission back before the cleanup. When run as root that
    // folder was never made, and the error code takes the failure where the other overload would
    // throw.
    fs::permissions(root / "locked", fs::perms::owner_all, ec);
    fs::remove_all(root, ec);
}

TEST(PictureFolder, ASavedPictureIsAPngOfTheFrameShownWithTheHomeAsTilde) {
    fs::path root = FreshDir("saved");
    const std::string home = (root / "home").string();
    PictureOutcome o =
        SavePictureInFolder(root / "home" / "Pictures", "face.png", Image(6, 4), home);
    ASSERT_EQ(o.state, PictureOutcome::State::Saved) << o.error;
    EXPECT_EQ(o.place, (root / "home" / "Pictures" / "face.png").string());
    // The full path is kept for use, while the shown one has the home folder shortened to a tilde.
    EXPECT_EQ(o.shownPlace, "~/Pictures/face.png");
    // Width and height differ on purpose, so swapping them would be noticed.
    EXPECT_EQ(PngSize(ReadBytes(o.place)), std::make_pair(6, 4));
    EXPECT_EQ(ShortPlace("/elsewhere/face.png", home), "/elsewhere/face.png");
    // The path begins with the same characters as the home but lies in a neighbouring folder, so
    // the match has to end at a path separator.
    EXPECT_EQ(ShortPlace(home + "x/face.png", home), home + "x/face.png");
    fs::remove_all(root);
}

TEST(PictureFolder, APictureThatCannotBeMadeAPngFailsBeforeAnythingIsWritten) {
    fs::path root = FreshDir("unencodable");
    PictureOutcome o = SavePictureInFolder(root / "Pictures", "face.png", PixelImage{}, "");
    EXPECT_EQ(o.state, PictureOutcome::State::Failed);
    EXPECT_EQ(o.error, "the picture could not be made into a PNG");
    EXPECT_TRUE(o.place.empty());
    // Encoding comes before any folder is made, so a failed save leaves no empty Pictures folder
    // behind.
    EXPECT_FALSE(fs::exists(root / "Pictures"));
    fs::remove_all(root);
}

// The queue the ports share: one picture at a time, the frame made opaque, names that
// cannot leave their folder, and one log line per picture.
TEST(FramePictureQueue, KeepsTheNextFrameDrawnOnceAndSaysHowItWent) {
    std::vector<std::string> kept;
    int alphaSeen = -1;
    // Stands in for a port's way of keeping a picture: it records what it was given and returns
    // the outcome that the queue should then report.
    FramePictureQueue queue([&](const std::string& name, const PixelImage& image) {
        kept.push_back(name);
        alphaSeen = image.rgba[3];
        PictureOutcome o;
        o.state = PictureOutcome::State::Saved;
        o.place = "/p/" + name;
        o.shownPlace = "~/" + name;
        return o;
    });
    LogCapture log;
    EXPECT_FALSE(queue.IsWaiting());
    queue.Deliver(Image(2, 2));  // nothing asked: nothing kept
    EXPECT_TRUE(kept.empty());

    ASSERT_TRUE(queue.Request("face.png"));
    EXPECT_TRUE(queue.IsWaiting());
    EXPECT_FALSE(queue.Request("other.png")) << "one picture at a time";
    PixelImage frame = Image(2, 2);
    // Byte 3 is the first pixel's alpha. It goes in as 40 and must reach the keeper as 255.
    frame.rgba[3] = 40;
    queue.Deliver(frame);
    // Only the first name was kept, so the refused request did not replace the waiting one.
    EXPECT_EQ(kept, std::vector<std::string>{"face.png"});
    EXPECT_EQ(alphaSeen, 255);
    EXPECT_EQ(queue.Outcome().state, PictureOutcome::State::Saved);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Picture saved: /p/face.png"));

    // The queue accepts a new request once the previous one has been delivered.
    ASSERT_TRUE(queue.Request("unread.png"));
    // An image without pixels stands for a frame that could not be read; it settles the request as
    // failed instead of leaving it waiting.
    queue.Deliver(PixelImage{});
    EXPECT_EQ(queue.Outcome().state, PictureOutcome::State::Failed);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Picture not kept: the frame could not be read back"));
}

TEST(FramePictureQueue, ANameThatCouldLeaveItsFolderFailsAtOnce) {
    int keeps = 0;
    FramePictureQueue queue([&](const std::string&, const PixelImage&) {
        ++keeps;
        return PictureOutcome{PictureOutcome::State::Saved, "x", "x", ""};
    });
    LogCapture log;
    for (const char* bad : {"../up.png", "a/b.png", ".hidden.png", "face.jpg", ".png", "",
                            "tab\there.png", "back\\slash.png"}) {
        // True means that the request was taken up, not that it succeeded: a bad name is settled
        // at once as Failed. False is what a busy queue answers, as in the test above.
        EXPECT_TRUE(queue.Request(bad)) << bad;
        EXPECT_FALSE(queue.IsWaiting()) << bad;
        EXPECT_EQ(queue.Outcome().state, PictureOutcome::State::Failed) << bad;
        // A frame that arrives after the refusal must find nothing waiting; the count of keeps
        // below confirms it.
        queue.Deliver(Image(1, 1));
    }
    EXPECT_EQ(keeps, 0);
    EXPECT_TRUE(IsPlainPictureName("facesling-level-3-2026-12-24-201503.png"));
}

}  // namespace
}  // namespace engine

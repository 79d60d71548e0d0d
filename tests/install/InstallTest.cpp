// The game as a desktop installs it: the staged layout of `make install`, and the Debian
// package unpacked, each run from where it was put.
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/notifications/ReminderIcon.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Ran {
    // The command's own exit code, or -1 when it did not end by exiting, for example when a signal
    // killed it.
    int exitCode;
    std::string output;
};

Ran Shell(const std::string& command) {
    Ran ran{-1, {}};
    // Error output is merged in, so a failed expectation can show it. In a chain joined by && the
    // redirection applies to the last command only.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) ran.output.append(buffer.data(), read);
    int status = pclose(pipe);
    // pclose gives a wait status, not an exit code, and WEXITSTATUS means something only after a
    // normal exit.
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // Joins four bytes, highest first: 0, 0, 1, 0 gives 256. The width starts at byte 16 and the
    // height at byte 20. A file that is missing or too short leaves zeros in the buffer, which
    // match none of the expected sizes.
    auto word = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    return {word(16), word(20)};
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name holds the process id, which the system may use again, so leftovers of an
        // earlier run are removed first.
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override { fs::remove_all(root); }

    // What an installed game must have under its prefix, and that it runs from there.
    void ExpectAnInstalledGame(const fs::path& prefix) {
        const fs::path share = prefix / "share";
        for (const char* file : {"blocks/assets/DefaultMaster.json", "blocks/assets/DefaultUser.json",
                                 "blocks/assets/BlackListAsset.json", "applications/blocks.desktop"}) {
            EXPECT_TRUE(fs::is_regular_file(share / file)) << file;
        }
        for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
            const std::string side = std::to_string(size);
            const fs::path icon = share / "icons/hicolor" / (side + "x" + side) / "apps/blocks.png";
            // A failed ASSERT here leaves only this helper, since it is a plain function; the
            // calling test goes on after it.
            ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
            EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
        }
        Ran valid = Shell("desktop-file-validate '" + (share / "applications/blocks.desktop").string() + "'");
        EXPECT_EQ(valid.exitCode, 0) << valid.output;

        const std::string binary = (prefix / "bin/blocks").string();
        Ran version = Shell("'" + binary + "' --version");
        EXPECT_EQ(version.exitCode, 0) << version.output;
        EXPECT_THAT(version.output, HasSubstr(BLOCKS_VERSION));
        // Finds its packaged files under share/ on its own, and the reminders its icon.
        Ran played = Shell("'" + binary + "' --headless --frames 30 --data-dir '" + (root / "data").string() + "'");
        EXPECT_EQ(played.exitCode, 0) << played.output;
        // The settings file turning up in the given folder shows that the headless run got as far
        // as its storage and obeyed --data-dir.
        EXPECT_TRUE(fs::exists(root / "data/settings.db")) << played.output;
        // The function is given the folder of the binary and has to find the icon from there. The
        // expected path goes through canonical(), so symbolic links, in the temporary folder's
        // path for instance, are resolved before comparing.
        EXPECT_EQ(blocks::platform::ReminderIcon(prefix / "bin"),
                  "file://" + fs::canonical(share / "icons/hicolor/256x256/apps/blocks.png").string());
    }

    fs::path root = fs::temp_directory_path() / ("blocks_install_" + std::to_string(::getpid()));
};

TEST_F(InstallTest, MakeInstallLaysOutARunnableGameUnderItsPrefix) {
    // The install script run from the staging folder, so its manifest lands there and not over
    // the one of a real `make install`.
    Ran installed = Shell("cd '" + root.string() + "' && DESTDIR='" + (root / "stage").string() +
                        "' cmake -DCMAKE_INSTALL_PREFIX=/opt/blocks -P '" BLOCKS_BUILD_DIR "/cmake_install.cmake'");
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    // DESTDIR is put in front of the install prefix, so /opt/blocks lands in stage/opt/blocks.
    ExpectAnInstalledGame(root / "stage/opt/blocks");
    std::ifstream entry(root / "stage/opt/blocks/share/applications/blocks.desktop");
    std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    // The desktop entry has to name the final prefix and not the staging folder, which is gone
    // once the files are in place. The line feed makes sure that nothing follows the binary's
    // path.
    EXPECT_THAT(text, HasSubstr("Exec=/opt/blocks/bin/blocks\n"));
}

TEST_F(InstallTest, TheDebianPackageHoldsTheGameUnderUsrAndNamesItsLibraries) {
    Ran packed = Shell("cd '" + root.string() + "' && cpack -G DEB -B '" + (root / "out").string() +
                     "' --config '" BLOCKS_BUILD_DIR "/CPackConfig.cmake'");
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    // The file name ends with the machine's architecture as dpkg prints it, and that output
    // carries a line feed. The next line cuts this last character before adding the extension:
    // "..._amd64\n" becomes "..._amd64.deb".
    const fs::path deb = root / "out" / ("blocks_" BLOCKS_VERSION "_" + Shell("dpkg --print-architecture").output);
    const fs::path package = deb.string().substr(0, deb.string().size() - 1) + ".deb";
    ASSERT_TRUE(fs::exists(package)) << packed.output;

    Ran info = Shell("dpkg-deb --info '" + package.string() + "'");
    EXPECT_THAT(info.output, HasSubstr("Package: blocks"));
    // Having the SDL library's package in the control data lets a package manager install it along
    // with the game.
    EXPECT_THAT(info.output, HasSubstr("libsdl2-2.0-0"));
    // Only unpacks the files into a folder, so the test needs no root rights and leaves the
    // system's package database alone.
    Ran unpacked = Shell("dpkg-deb -x '" + package.string() + "' '" + (root / "unpacked").string() + "'");
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    ExpectAnInstalledGame(root / "unpacked/usr");
}

}  // namespace

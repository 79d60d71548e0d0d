// The real binary with arguments it must refuse, or asked for a window with no display to show
// it on: one short line that names the option, exit code 2, and nothing done (not even the
// data folder made).
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the binary once for each row of a table of bad command lines and checks how it refuses. A
// row gives the arguments, a pattern for the message and, where needed, the environment to run in.
// Run turns these into a shell command and returns the exit code with the combined output. The
// test then looks at both and at whether the data folder came into being.
struct Refusal {
    const char* name;
    // GoogleTest finds this through the argument's type and prints a failing row by its name
    // instead of its raw bytes.
    friend void PrintTo(const Refusal& value, std::ostream* out) { *out << value.name; }
    std::string arguments;  // "{dir}" is a folder that exists
    const char* option;     // the line names it (a regular expression)
    // The default lets rows that need no special environment leave the field out.
    const char* environment = "";  // an `env` prefix the binary runs under
};

class CommandLineTest : public ::testing::TestWithParam<Refusal> {
protected:
    void SetUp() override {
        fs::remove_all(root);
        // Only "existing" is made here. The "data" folder is left out on purpose, so finding it
        // afterwards shows that the game began its work.
        fs::create_directories(root / "existing");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Run(std::string arguments, int& exitCode) const {
        for (auto at = arguments.find("{dir}"); at != std::string::npos; at = arguments.find("{dir}")) {
            // 5 is the length of "{dir}". The search starts over after each replacement until no
            // placeholder is left.
            arguments.replace(at, 5, (root / "existing").string());
        }
        // Standard error is merged into standard output, since popen reads only the latter. The
        // shell also turns the '' of a row into an empty argument.
        std::string command = std::string(GetParam().environment) + " " + BLOCKS_BINARY + " --data-dir " +
                              (root / "data").string() + " " + arguments + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), read);
        // pclose waits for the command, and its status is decoded like that of waitpid. The output
        // has been read to its end by then.
        int status = pclose(pipe);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return output;
    }

    fs::path root = fs::temp_directory_path() / ("blocks_cli_" + std::to_string(::getpid()));
};

TEST_P(CommandLineTest, RefusesWithOneShortLineBeforeAnyWork) {
    int exitCode = -1;
    std::string output = Run(GetParam().arguments, exitCode);
    EXPECT_EQ(exitCode, 2) << output;
    // Exactly one newline: silence gives 0, and a longer usage text would give more than one.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_THAT(output, ::testing::ContainsRegex(GetParam().option));
    EXPECT_LT(output.size(), 160u) << output;
    EXPECT_FALSE(fs::exists(root / "data")) << "work started: the data folder was made";
}

// The anchors pin the whole output, not just a part of it, and .+ demands some reason between the
// literal brackets.
constexpr const char* kNoDisplay = "^blocks: no display found \\(.+\\); run with --headless for a run without a window\n$";

// Each row is meant to be wrong in one way only: the bad --at-frame row, for example, names a
// picture in a folder that exists. 18446744073709551616 is 2^64, one more than an unsigned 64-bit
// number holds. The display rows tell unset variables from empty ones.
const Refusal kRefusals[] = {
    {"negative_seed", "--headless --frames 1 --seed -5", "--seed"},
    {"seed_beyond_64_bits", "--headless --frames 1 --seed 18446744073709551616", "--seed"},
    {"huge_frames", "--headless --frames 99999999999999999999", "--frames"},
    {"negative_frames", "--headless --frames -1", "--frames"},
    {"frames_not_a_number", "--headless --frames ten", "--frames"},
    {"negative_screenshot_frame", "--headless --frames 1 --screenshot {dir}/a.png --at-frame -3", "--at-frame"},
    {"games_beyond_a_million", "sim --games 2147483648", "--games"},
    {"negative_games", "sim --games -1", "--games"},
    {"screenshot_in_a_missing_folder", "--headless --frames 2 --screenshot {dir}/missing/a.png", "--screenshot"},
    {"screenshot_without_a_name", "--headless --frames 2 --screenshot ''", "--screenshot"},
    {"screenshot_onto_a_folder", "--headless --frames 2 --screenshot {dir}", "--screenshot"},
    {"trace_in_a_missing_folder", "sim --games 1 --trace {dir}/missing/trace.jsonl", "--trace"},
    {"unknown_demo_ads_word", "--headless --frames 1 --demo-ads bogus", "--demo-ads"},
    {"unknown_demo_ads_kind", "--headless --frames 1 --demo-ads banner:fail-2", "--demo-ads"},
    {"bad_demo_ads_number", "--headless --frames 1 --demo-ads rewarded:delay-soon", "--demo-ads"},
    {"unknown_log_level", "--headless --frames 1 --log-level loud", "log level"},
    // A window without a display: the frame limit only ends a run that started unseen.
    {"no_display", "--frames 30", kNoDisplay, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
    {"empty_display_variables", "--frames 30", kNoDisplay, "env -u SDL_VIDEODRIVER DISPLAY= WAYLAND_DISPLAY="},
    {"display_that_cannot_be_opened", "--frames 30", kNoDisplay, "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4242"},
    {"windowless_video_driver", "--frames 30", kNoDisplay, "env SDL_VIDEODRIVER=offscreen"},
};

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Refusals, CommandLineTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

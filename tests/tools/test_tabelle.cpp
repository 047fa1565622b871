// SPDX-License-Identifier: GPL-3.0-or-later
// lumtaris-tabelle: its table, its messages and its exit codes, through the
// argument handling and through the built program.
#include "fuzz/TableCalculatorCheck.h"
#include "simulation/core/ParameterCheck.h"
#include "texts/Catalog.h"
#include "tools/TableCalculator.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace lumtaris {
namespace {

// The code starts at -1, which no program can exit with, so a result that was not filled in cannot
// look like success.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Every call is also held to the fuzz target's properties, so that they
// follow what the calculator does.
Result Call(const std::vector<std::string>& args) {
    fuzz::CheckTableCalculatorCall(args);
    std::ostringstream out, err;
    Result r;
    r.code = RunTableCalculator(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A line feed at the end of the text adds no empty line, so the number of lines in a table is its
// header plus its rows.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TableCalculator, DefaultRun) {
    const Result r = Call({"1000", "0", "50", "45"});
    EXPECT_EQ(r.code, kCalculatorOk);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    // The header and steps 0 to 16. Ending the test here keeps the indexes below within the list.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)");
    EXPECT_EQ(lines[1], "0;1000,00;0,00;;");
    // VS1 leaves tub 1 and VS2 comes back: 1000,00 - 785,40 + 0,00 = 214,60. In the last row both
    // are 351,48, so the volumes no longer change: the equilibrium. Step 0 has nothing moved yet,
    // so its two fields are empty.
    EXPECT_EQ(lines[2], "1;214,60;785,40;785,40;0,00");
    EXPECT_EQ(lines.back(), "16;447,51;552,49;351,48;351,48");
    // Two decimals are the default, so giving them changes nothing. A leading blank, a plus sign
    // and a leading zero are also read as part of a number.
    EXPECT_EQ(Call({"1000", "0", "50", "45", "2"}).out, r.out);
    EXPECT_EQ(Call({" 1000", "+0", "050", "45"}).out, r.out);
}

// The decimals decide the course of the run, not only how it is written: without them the
// equilibrium comes at step 13, with one at step 12 and with two at step 16. The row counts are
// thus results of the calculation, too.
TEST(TableCalculator, Decimals) {
    std::vector<std::string> lines = Lines(Call({"1000", "0", "50", "45", "0"}).out);
    ASSERT_EQ(lines.size(), 15u); // header and steps 0 to 13
    EXPECT_EQ(lines[2], "1;215;785;785;0");
    lines = Lines(Call({"1000", "0", "50", "45", "1"}).out);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[2], "1;214,6;785,4;785,4;0,0");
}

TEST(TableCalculator, StepLimit) {
    const Result r = Call({"1000", "1", "45", "45", "0"});
    // Reaching the limit is not an error: the table is complete up to step 999, the exit code is
    // that of success, and only the error stream carries the notice.
    EXPECT_EQ(r.code, kCalculatorOk);
    EXPECT_EQ(r.err, "Gleichgewicht bis Schritt 999 nicht erreicht.\n");
    const std::vector<std::string> lines = Lines(r.out);
    // The header and steps 0 to 999.
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines.back().substr(0, 4), "999;");
}

TEST(TableCalculator, Help) {
    for (const char* option : {"--help", "-h"}) {
        const Result r = Call({option});
        EXPECT_EQ(r.code, kCalculatorOk);
        EXPECT_NE(r.out.find("Aufruf: lumtaris-tabelle V1 V2 RS1 RS2 [D]"), std::string::npos);
        EXPECT_NE(r.out.find("Nachkommastellen"), std::string::npos);
        EXPECT_NE(r.out.find("--stoerung W:ML"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    std::string message; // a part of the message
};

// One fixture for the three lists of cases below: arguments, disturbances and languages. Each list
// is instantiated under its own prefix, so a case name such as "not_a_number" may occur in two of
// them.
class BadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, MessageAndNoTable) {
    const Result r = Call(GetParam().args);
    EXPECT_EQ(r.code, kCalculatorBadInput);
    // Nothing may reach the output before the input is accepted, or a redirected file would hold
    // the start of a table.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// GoogleTest builds the test's name from the case's, so a name must be unique in its list and
// consist of letters, digits and underscores. The range cases lie one beyond a limit, such as 1001
// and -1 ml or 4 and 51 mm. "-1" is read as a number that is out of range, whereas "-x" is an
// unknown option.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    testing::Values(
        BadCase{"none", {}, "Falsche Anzahl von Argumenten: 4 oder 5 erwartet, 0 angegeben."},
        BadCase{"missing", {"1000", "0", "50"}, "Falsche Anzahl von Argumenten"},
        BadCase{"extra", {"1000", "0", "50", "45", "2", "1"}, "6 angegeben"},
        BadCase{"not_a_number", {"1000", "abc", "50", "45"}, "V2: 'abc' ist keine ganze Zahl."},
        BadCase{"decimal_text", {"12.5", "0", "50", "45"}, "V1: '12.5' ist keine ganze Zahl."},
        BadCase{"empty_text", {"1000", "0", "", "45"}, "RS1: '' ist keine ganze Zahl."},
        BadCase{"beyond_32_bits", {"1000", "0", "50", "99999999999"}, "RS2: '99999999999'"},
        BadCase{"volume_above",
                {"1001", "0", "50", "45"},
                "V1: 1001 ml liegt nicht zwischen 0 und 1000 ml."},
        BadCase{"volume_below", {"1000", "-1", "50", "45"}, "V2: -1 ml liegt nicht zwischen"},
        BadCase{"radius_below",
                {"1000", "0", "4", "45"},
                "RS1: 4 mm liegt nicht zwischen 5 und 50 mm."},
        BadCase{"radius_above", {"1000", "0", "50", "51"}, "RS2: 51 mm"},
        BadCase{"decimals_above",
                {"1000", "0", "50", "45", "3"},
                "D: Nachkommastellen nur von 0 bis 2"},
        BadCase{"decimals_below", {"1000", "0", "50", "45", "-1"}, "(angegeben: -1)"},
        BadCase{"unknown_option", {"--xyz"}, "Unbekannte Option: --xyz"},
        BadCase{"unknown_option_after_the_numbers",
                {"1000", "0", "50", "45", "--xyz"},
                "Unbekannte Option: --xyz"},
        BadCase{"unknown_short_option", {"-x", "1000", "0", "50"}, "Unbekannte Option: -x"},
        BadCase{"identical",
                {"500", "500", "20", "20"},
                "Alle Parameter sind identisch. Das Gleichgewicht ist schon vor dem Start "
                "erreicht. Ändern Sie mindestens einen Parameter!"},
        BadCase{"empty_tubs",
                {"0", "0", "20", "25"},
                "Keine Flüssigkeit zum Umfüllen vorhanden. Beide Wannen sind leer. Ändern Sie "
                "mindestens einen Parameter!"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// Reads the raw characters, line breaks included, for comparisons byte for byte. A file that
// cannot be opened gives "", the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `environment`: the locale variables of the call ("LANG=en_GB.UTF-8"); the
// tests' own (LC_ALL=C.UTF-8) without.
Result RunProgram(const std::string& args, const std::string& stdoutTarget = "",
                  const std::string& environment = "") {
    const std::string dir = testing::TempDir();
    // Both names are fixed, so each call overwrites the files of the one before. The results are
    // copied into Result before the function returns.
    const std::string outPath = dir + "tabelle-out.txt", errPath = dir + "tabelle-err.txt";
    // Removes the four locale variables before setting the given one, because an inherited LC_ALL
    // would outrank a LANG set here. The program's path is quoted for the shell; `args` is not, so
    // that the shell splits it into separate arguments.
    const std::string command =
        (environment.empty()
             ? ""
             : "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + environment + " ") +
        "'" + LUMTARIS_TABELLE_PROGRAM + "' " + args + " >" +
        (stdoutTarget.empty() ? outPath : stdoutTarget) + " 2>" + errPath;
    const int status = std::system(command.c_str());
    Result r;
    // WEXITSTATUS has a meaning only after a normal exit, so anything else gives -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With a target of its own, the output is not read back and stays "".
    r.out = stdoutTarget.empty() ? ReadFile(outPath) : "";
    r.err = ReadFile(errPath);
    return r;
}

// The reference tables of disturbed runs: every row of the README's table
// is a call, its exit code and its whole output.
struct DisturbedReference {
    std::vector<std::string> args;
    int code = -1;
    std::string table; // file name, "-" for none
};

std::vector<DisturbedReference> ReadDisturbedReferences() {
    std::ifstream in(std::string(LUMTARIS_TEST_DATA) + "/disturbed/README.md");
    std::vector<DisturbedReference> references;
    for (std::string line; std::getline(in, line);) {
        // Only the rows that begin with a call in backquotes are references; the table's heading,
        // its rule and the text around it are passed over.
        if (line.rfind("| `", 0) != 0)
            continue;
        // The call starts at index 3, after "| `", and runs to the next backquote.
        const std::size_t close = line.find('`', 3);
        DisturbedReference r;
        std::istringstream args(line.substr(3, close - 3));
        for (std::string a; args >> a;)
            r.args.push_back(a);
        // After the backquote a row goes on as " | 0 | name.csv |". Reading by words takes the
        // bar, the code, the bar and the name, so there must be blanks around the bars and none in
        // a file name.
        std::istringstream rest(line.substr(close + 1));
        std::string bar;
        rest >> bar >> r.code >> bar >> r.table;
        references.push_back(r);
    }
    return references;
}

TEST(DisturbedTable, EqualsEveryReferenceTable) {
    const std::vector<DisturbedReference> references = ReadDisturbedReferences();
    // Shows that the README was found and its rows were recognised; with an empty list the loop
    // would check nothing. A new row there needs this number raised.
    ASSERT_EQ(references.size(), 12u);
    for (const DisturbedReference& r : references) {
        std::string call;
        for (const std::string& a : r.args)
            call += a + ' ';
        SCOPED_TRACE(call);
        const Result result = Call(r.args);
        EXPECT_EQ(result.code, r.code);
        // A refused call writes no table, and its message must name the first disturbance. A
        // reference that fails only at its second one would not fit this check.
        if (r.table == "-") {
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("Störung 1 (Wanne"), std::string::npos) << result.err;
        } else {
            EXPECT_EQ(result.out,
                      ReadFile(std::string(LUMTARIS_TEST_DATA) + "/disturbed/" + r.table));
            EXPECT_EQ(result.err, "");
        }
    }
}

TEST(DisturbedTable, TheIssuesExample) {
    const std::vector<std::string> lines =
        Lines(Call({"1000", "0", "50", "45", "2", "--stoerung", "1:+100"}).out);
    // The header, steps 0 to 16, the row of the disturbance and steps 17 to 31: 1 + 17 + 1 + 15 =
    // 34.
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], "Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml);Ereignis");
    EXPECT_EQ(lines[1], "0;1000,00;0,00;;;");
    EXPECT_EQ(lines[17], "16;447,51;552,49;351,48;351,48;");
    // The disturbance gets a row of its own with the number of the step it follows. 447,51 + 100 =
    // 547,51 in tub 1, tub 2 is unchanged, and the two VS fields are empty because nothing was
    // transferred.
    EXPECT_EQ(lines[18], "16;547,51;552,49;;;Störung: Wanne 1 +100 ml");
    // The run goes on from the disturbed volumes: 547,51 - 430,02 + 351,48 = 468,97. The step
    // number counts on from 16 and does not start again.
    EXPECT_EQ(lines[19], "17;468,97;631,03;430,02;351,48;");
    EXPECT_EQ(lines.back(), "31;492,27;607,73;386,62;386,62;");
    // The option may stand anywhere; a plain amount is a positive one.
    EXPECT_EQ(Call({"--stoerung", "1:100", "1000", "0", "50", "45"}).out,
              Call({"1000", "0", "50", "45", "2", "--stoerung", "1:+100"}).out);
}

TEST(DisturbedTable, BoundAfterTheLastDisturbanceIsWrittenAsToday) {
    // 45 / 45 mm without decimals settle at 500 / 500 ml; one ml less then
    // cycles across a rounding boundary.
    const Result r = Call({"1000", "0", "45", "45", "0", "--stoerung", "1:-1"});
    EXPECT_EQ(r.code, kCalculatorOk);
    EXPECT_EQ(r.err, "Gleichgewicht bis Schritt 999 nicht erreicht.\n");
    const std::vector<std::string> lines = Lines(r.out);
    // One line more than in StepLimit: the header, steps 0 to 999 and the row of the disturbance.
    ASSERT_EQ(lines.size(), 1002u);
    EXPECT_EQ(lines.back().substr(0, 4), "999;");
}

TEST(DisturbedTable, Ten) {
    std::vector<std::string> args{"1000", "0", "50", "45"};
    // Ten is the most a call may have; the case "eleven" below is refused. Adding to one tub and
    // taking from the other by turns keeps the total volume within 10 ml of the start.
    for (int i = 0; i < 10; ++i)
        args.insert(args.end(), {"--stoerung", i % 2 == 0 ? "1:+10" : "2:-10"});
    const Result r = Call(args);
    EXPECT_EQ(r.code, kCalculatorOk);
    std::size_t events = 0;
    // The separator in front ties the match to the start of a field, so one row counts once at
    // most.
    for (const std::string& line : Lines(r.out))
        events += line.find(";Störung: Wanne ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(events, 10u);
}

// Adds to a run that is valid by itself, so a refusal can come only from the disturbances.
std::vector<std::string> WithDisturbances(std::vector<std::string> disturbanceArgs) {
    std::vector<std::string> args{"1000", "0", "50", "45", "2"};
    args.insert(args.end(), disturbanceArgs.begin(), disturbanceArgs.end());
    return args;
}

// An amount may be from -1000 to 1000 ml without 0, and only for tub 1 or 2. Whether a tub holds
// enough shows only during the run, at the equilibrium before the disturbance: after +100 in tub
// 1, tub 2 settles at 607,73 ml, so -700 is refused. An option and its value do not count as
// parameters, hence "3 angegeben". A run that ends at step 999 without an equilibrium is an error
// here, since the disturbance never takes place.
INSTANTIATE_TEST_SUITE_P(
    Disturbances, BadInputTest,
    testing::Values(
        BadCase{"no_such_tub", WithDisturbances({"--stoerung", "3:100"}),
                "--stoerung: '3:100' ist keine Störung W:ML"},
        BadCase{"zero_ml", WithDisturbances({"--stoerung", "1:0"}), "'1:0' ist keine Störung"},
        BadCase{"beyond_1000", WithDisturbances({"--stoerung", "1:1001"}), "'1:1001'"},
        BadCase{"below_minus_1000", WithDisturbances({"--stoerung", "2:-1001"}), "'2:-1001'"},
        BadCase{"not_a_number", WithDisturbances({"--stoerung", "1:abc"}), "'1:abc'"},
        BadCase{"no_colon", WithDisturbances({"--stoerung", "1"}), "'1' ist keine Störung"},
        BadCase{"fraction", WithDisturbances({"--stoerung", "1:2,5"}), "'1:2,5'"},
        BadCase{"missing_value", WithDisturbances({"--stoerung"}),
                "--stoerung: der Wert W:ML fehlt."},
        BadCase{"eleven",
                WithDisturbances({"--stoerung", "1:1", "--stoerung", "1:1", "--stoerung", "1:1",
                                  "--stoerung", "1:1", "--stoerung", "1:1", "--stoerung", "1:1",
                                  "--stoerung", "1:1", "--stoerung", "1:1", "--stoerung", "1:1",
                                  "--stoerung", "1:1", "--stoerung", "1:1"}),
                "höchstens 10 Störungen"},
        BadCase{
            "still_counts_parameters", {"1000", "0", "50", "--stoerung", "1:100"}, "3 angegeben"},
        BadCase{"takes_more_than_held",
                {"743", "43", "11", "47", "2", "--stoerung", "2:-151"},
                "Störung 1 (Wanne 2 -151 ml) ist nicht möglich: Wanne 2 enthält im Gleichgewicht "
                "bei Schritt 6 nur 40,82 ml."},
        BadCase{"second_takes_more",
                WithDisturbances({"--stoerung", "1:+100", "--stoerung", "2:-700"}),
                "Störung 2 (Wanne 2 -700 ml) ist nicht möglich"},
        BadCase{"never_reached",
                {"1000", "1", "45", "45", "0", "--stoerung", "1:10"},
                "Störung 1 (Wanne 1 +10 ml) wird nicht erreicht: der Durchlauf endet bei Schritt "
                "999."}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// Runs the built program through a shell and compares plain numbers, 0 and 2, because these are
// what scripts see, whatever the constants are called.
TEST(TableProgram, ExitCodesAndStreams) {
    Result r = RunProgram("1000 0 50 45");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Lines(r.out)[2], "1;214,60;785,40;785,40;0,00");
    EXPECT_EQ(Lines(r.out).back(), "16;447,51;552,49;351,48;351,48");
    EXPECT_EQ(r.err, "");

    r = RunProgram("1000 1 45 45 0");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "Gleichgewicht bis Schritt 999 nicht erreicht.\n");

    r = RunProgram("1000 0 50");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Falsche Anzahl"), std::string::npos);

    r = RunProgram("0 0 20 25");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(std::string(kNoLiquidText)), std::string::npos);

    r = RunProgram("1000 0 50 45 2 --stoerung 1:+100");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              ReadFile(std::string(LUMTARIS_TEST_DATA) + "/disturbed/1000_0_50_45_2_1x+100.csv"));

    r = RunProgram("743 43 11 47 2 --stoerung 2:-151");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");

    r = RunProgram("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Aufruf:"), std::string::npos);
}

TEST(TableProgram, VersionIsTheProjectsWithTheDayOfTheBuild) {
    const Result r = RunProgram("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    std::smatch match;
    // regex_match must cover the whole output with its line feed, so an additional line fails. The
    // match points into r.out, which therefore has to outlive it, and the ASSERT ends the test
    // before match[1] is read without a match.
    ASSERT_TRUE(
        std::regex_match(r.out, match, std::regex(R"(Version (\d+\.\d+) / \d\d\.\d\d\.\d{4}\n)")))
        << r.out;
    EXPECT_EQ(match[1].str(), LUMTARIS_PROJECT_VERSION);
}

TEST(TableProgram, RefusedOutputIsNotSuccess) {
    // Writing to this device fails as on a full disk. Systems without it skip the test.
    if (!std::ifstream("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Outputs this short can stay in the stream's buffer, so the failure may show only at the
    // flush. The program has to flush and check its output before it chooses the exit code.
    for (const char* args : {"1000 0 5 5", "--help", "--version"}) {
        const Result r = RunProgram(args, "/dev/full");
        EXPECT_EQ(r.code, 1) << args;
        EXPECT_NE(r.err.find("konnte nicht geschrieben werden."), std::string::npos) << args;
    }
}

// A file size limit fails the write instead of ending the program by its
// signal (SIGXFSZ, exit 153) without a word. The messages go through a pipe,
// which the limit does not reach.
TEST(TableProgram, FileSizeLimitIsAFailedWrite) {
    const std::string outPath = testing::TempDir() + "tabelle-limited.csv";
    for (const char* args : {"1000 0 5 5", "--help", "--version"}) {
        // The limit is set in a subshell and does not touch the tests. exec puts the program in
        // the subshell's place, so its end is the subshell's end. The table goes to the limited
        // file, while 2>&1 outside the brackets sends the messages to popen's pipe.
        const std::string command = std::string("(ulimit -f 0; exec '") + LUMTARIS_TABELLE_PROGRAM +
                                    "' " + args + " >'" + outPath + "') 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string err;
        char buffer[256];
        // Reads until the end of the pipe, so the program cannot be held up by a full one, and
        // pclose then only has to collect its status.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            err.append(buffer, n);
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << args << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << args;
        EXPECT_NE(err.find("konnte nicht geschrieben werden."), std::string::npos) << args;
    }
}

// What a terminal would take for a command is shown, not sent.
TEST(TableCalculator, BadArgumentsAreShownEscaped) {
    // Valid UTF-8 such as "ö" stays readable; control characters and bytes that are no UTF-8
    // become \x and two digits. A backslash is doubled, so that a typed \x41 cannot be mistaken
    // for an escaped byte. The literal "\xc2\x9b" is split from "31m" because C++ would read the
    // digits after it as part of the hexadecimal number.
    const struct {
        std::string arg;
        std::string shown;
    } cases[] = {
        {"\x1b[2J\x1b]0;x\x07", "\\x1B[2J\\x1B]0;x\\x07"},
        {"zw\xc3\xb6lf", "zw\xc3\xb6lf"}, // ö stays
        {"a\xff\xc3", "a\\xFF\\xC3"},     // no UTF-8
        {"\xc2\x9b"
         "31m",
         "\\xC2\\x9B31m"},             // C1 control sequence introducer
        {"a\\x41\n", "a\\\\x41\\x0A"}, // a backslash is not an escape
    };
    for (const auto& c : cases) {
        const Result r = Call({"1000", c.arg, "50", "45"});
        EXPECT_EQ(r.code, kCalculatorBadInput);
        EXPECT_NE(r.err.find("V2: '" + c.shown + "' ist keine ganze Zahl."), std::string::npos)
            << r.err;
        // The message about an unknown option takes another way through the argument handling and
        // needs the same escaping.
        const Result option = Call({"--" + c.arg});
        EXPECT_NE(option.err.find("Unbekannte Option: --" + c.shown), std::string::npos)
            << option.err;
    }
}

TEST(TableCalculator, BlanksAroundANumberAlike) {
    const Result plain = Call({"1000", "0", "50", "45"});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{" 1000", "0 ", " 50 ", "45"},
          std::vector<std::string>{"1000 ", "0", "50", "45  "}}) {
        const Result r = Call(args);
        EXPECT_EQ(r.code, kCalculatorOk) << r.err;
        EXPECT_EQ(r.out, plain.out);
    }
    // The value of --stoerung allows a trailing blank as well.
    EXPECT_EQ(Call({"1000", "0", "50", "45", "2", "--stoerung", "1:+100 "}).code, kCalculatorOk);
}

// A table read back as numbers, whatever its language: every field of every
// line, an empty field as nullopt, the event column as its text.
struct ReadTable {
    // One row of five fields per line of the table, with the event of the same index in `events`;
    // a line without an event has "" there.
    std::vector<std::vector<std::optional<double>>> values;
    std::vector<std::string> events;
};

ReadTable ReadBack(const std::string& csv, char fieldSeparator, char decimalSeparator) {
    ReadTable table;
    const std::vector<std::string> lines = Lines(csv);
    // Starts at 1 to leave out the header, the one line that has no numbers.
    for (std::size_t at = 1; at < lines.size(); ++at) {
        std::vector<std::string> fields = fuzz::SplitAt(lines[at], fieldSeparator);
        // A sixth field exists only in a table with disturbances. It is taken out before resize(5)
        // drops it, so that the loop below meets numbers and empty fields only.
        table.events.push_back(fields.size() == 6 ? fields[5] : "");
        fields.resize(5);
        std::vector<std::optional<double>> row;
        for (std::string field : fields) {
            if (field.empty()) {
                row.push_back(std::nullopt);
                continue;
            }
            // std::stod expects the decimal point of the C locale, in which the tests run:
            // "214,60" becomes "214.60".
            std::replace(field.begin(), field.end(), decimalSeparator, '.');
            std::size_t used = 0;
            row.push_back(std::stod(field, &used));
            // std::stod stops without an error at the first character it cannot use, so a wrong
            // separator would otherwise pass as a shorter number.
            EXPECT_EQ(used, field.size()) << lines[at];
        }
        table.values.push_back(row);
    }
    return table;
}

// What a German text has that an English one must not.
void ExpectNoGerman(const std::string& text) {
    for (const char* german : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß", "Schritt", "Wanne", "Ereignis",
                               "Störung", "Gleichgewicht", "Stechheber", "Aufruf"})
        EXPECT_EQ(text.find(german), std::string::npos) << german << " in:\n" << text;
}

// The parameter is a call without a language; the test runs it as it is and again with "--lang
// en".
class EnglishTable : public testing::TestWithParam<std::vector<std::string>> {};

// The English table is the German one number for number, in English
// spreadsheets' separators: a comma between fields, a decimal point.
TEST_P(EnglishTable, EqualsTheGermanNumberForNumber) {
    std::vector<std::string> english = GetParam();
    english.insert(english.end(), {"--lang", "en"});
    const Result de = Call(GetParam());
    const Result en = Call(english);
    ASSERT_EQ(de.code, kCalculatorOk) << de.err;
    ASSERT_EQ(en.code, kCalculatorOk) << en.err;
    // The event column exists only in runs with a disturbance, so the German header decides which
    // English header is due.
    const bool disturbed = Lines(de.out).front().ends_with(";Ereignis");
    EXPECT_EQ(Lines(en.out).front(),
              std::string("Step,V1 (ml),V2 (ml),VS1 (ml),VS2 (ml)") + (disturbed ? ",Event" : ""));
    ExpectNoGerman(en.out + en.err);
    // The texts differ by language, but a notice must appear in both or in neither, as in the run
    // without an equilibrium.
    EXPECT_EQ(en.err.empty(), de.err.empty());

    const ReadTable german = ReadBack(de.out, ';', ',');
    const ReadTable inEnglish = ReadBack(en.out, ',', '.');
    // Exact comparison of doubles is right here: the same digits give the same value, and a
    // difference in any digit is a fault.
    EXPECT_EQ(inEnglish.values, german.values);
    ASSERT_EQ(inEnglish.events.size(), german.events.size());
    for (std::size_t i = 0; i < german.events.size(); ++i) {
        // "Störung: Wanne 1 +100 ml" and "Disturbance: tub 1 +100 ml": the
        // same tub and amount.
        const auto tail = [](const std::string& event) {
            // The first 1 or 2 is the tub's number, as no digit stands before it: "Störung: Wanne
            // 1 +100 ml" gives "1 +100 ml". An event without either digit gives "", which is why
            // empty events are compared separately below.
            const std::size_t digit = event.find_first_of("12");
            return digit == std::string::npos ? std::string() : event.substr(digit);
        };
        EXPECT_EQ(tail(inEnglish.events[i]), tail(german.events[i]));
        EXPECT_EQ(inEnglish.events[i].empty(), german.events[i].empty());
    }
    // The program's own language is untouched by the call.
    EXPECT_EQ(texts::CurrentLanguage(), "de");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EnglishTable,
    testing::Values(std::vector<std::string>{"1000", "0", "50", "45"},
                    std::vector<std::string>{"500", "300", "5", "20", "0"},
                    std::vector<std::string>{"1000", "0", "10", "5", "1"},
                    std::vector<std::string>{"1000", "1", "45", "45", "0"}, // no equilibrium
                    std::vector<std::string>{"1000", "0", "50", "45", "2", "--stoerung", "1:+100"},
                    std::vector<std::string>{"500", "300", "5", "20", "2", "--stoerung", "2:+200",
                                             "--stoerung", "1:-300", "--stoerung", "2:-5"}));

TEST(EnglishCalculator, SpeaksEnglishThroughout) {
    const Result help = Call({"--help", "--lang", "en"});
    EXPECT_TRUE(help.out.starts_with("Usage: lumtaris-tabelle V1 V2 RS1 RS2 [D]")) << help.out;
    EXPECT_NE(help.out.find("--lang"), std::string::npos);
    EXPECT_NE(help.out.find("--excel"), std::string::npos);
    ExpectNoGerman(help.out);
    // One call for each kind of refusal: number of arguments, no number, out of range, no liquid
    // and an impossible disturbance. In four of them --lang stands after the fault, so the
    // language has to be settled before the first message is written.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--lang", "en", "1000", "0", "50"},
          std::vector<std::string>{"1000", "abc", "50", "45", "--lang", "en"},
          std::vector<std::string>{"1001", "0", "50", "45", "--lang", "en"},
          std::vector<std::string>{"0", "0", "20", "25", "--lang", "en"},
          std::vector<std::string>{"743", "43", "11", "47", "2", "--stoerung", "2:-151", "--lang",
                                   "en"}}) {
        const Result r = Call(bad);
        EXPECT_EQ(r.code, kCalculatorBadInput);
        EXPECT_EQ(r.out, "");
        ExpectNoGerman(r.err);
    }
    // An amount in a message takes the decimal point too.
    EXPECT_NE(Call({"743", "43", "11", "47", "2", "--stoerung", "2:-151", "--lang", "en"})
                  .err.find("40.82"),
              std::string::npos);
}

// These messages are German because the calls name no usable language. --stoerung takes the
// argument after it as its value whatever that is, so "--lang" is refused there as a disturbance
// and does not switch the language.
INSTANTIATE_TEST_SUITE_P(
    Languages, BadInputTest,
    testing::Values(BadCase{"unknown_language",
                            {"1000", "0", "50", "45", "--lang", "xx"},
                            "--lang: keine Sprache 'xx' vorhanden, nur de, en."},
                    BadCase{"pseudo_language",
                            {"1000", "0", "50", "45", "--lang", "qps"},
                            "--lang: keine Sprache 'qps' vorhanden, nur de, en."},
                    BadCase{"language_missing",
                            {"1000", "0", "50", "45", "--lang"},
                            "--lang: die Sprache fehlt (de, en)."},
                    // A value of --stoerung is no option of its own.
                    BadCase{"language_as_a_disturbance",
                            {"1000", "0", "50", "45", "--stoerung", "--lang", "en"},
                            "'--lang' ist keine Störung"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(CalculatorLanguage, FollowsTheEnvironmentAsGettextReadsIt) {
    // The four values are LANGUAGE, LC_ALL, LC_MESSAGES and LANG. Of the last three, the first
    // that is set and not empty decides. LANGUAGE is a list that goes before them, and its first
    // entry with a catalog wins: "fr:en" gives English. It is ignored when the locale is C or not
    // set at all.
    const struct {
        LocaleEnvironment environment;
        const char* language;
    } cases[] = {
        {{}, "de"},
        {{nullptr, nullptr, nullptr, "en_GB.UTF-8"}, "en"},
        {{nullptr, nullptr, nullptr, "en"}, "en"},
        {{nullptr, nullptr, nullptr, "de_AT.UTF-8"}, "de"},
        {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, "de"}, // no French catalog
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, "de"},
        {{nullptr, nullptr, "en_US.UTF-8", "de_DE.UTF-8"}, "en"},
        {{nullptr, "de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, "de"},
        {{nullptr, "", "", "en_IE@euro"}, "en"}, // empty is not set
        {{"en_GB:en", nullptr, nullptr, "de_DE.UTF-8"}, "en"},
        {{"fr:en", nullptr, nullptr, "de_DE.UTF-8"}, "en"},
        {{"fr", nullptr, nullptr, "de_DE.UTF-8"}, "de"},
        {{"en", "C.UTF-8", nullptr, nullptr}, "de"}, // LANGUAGE counts only beside a locale
        {{"en", nullptr, nullptr, nullptr}, "de"},
        {{nullptr, nullptr, nullptr, "qps"}, "de"}, // the tests' pseudo-language is not offered
    };
    // A variable that is not set is a null pointer, which must not be written to a stream, so it
    // is shown as "-".
    for (const auto& c : cases)
        EXPECT_EQ(EnvironmentLanguage(c.environment), c.language)
            << (c.environment.language ? c.environment.language : "-") << " "
            << (c.environment.lcAll ? c.environment.lcAll : "-") << " "
            << (c.environment.lcMessages ? c.environment.lcMessages : "-") << " "
            << (c.environment.lang ? c.environment.lang : "-");
}

TEST(TableProgram, LanguageOfTheEnvironmentUnlessLangNamesOne) {
    // Both expected tables come from direct calls, so the test compares only the choice of
    // language and not the numbers again.
    const std::string german = Call({"1000", "0", "50", "45"}).out;
    const std::string english = Call({"1000", "0", "50", "45", "--lang", "en"}).out;
    EXPECT_EQ(RunProgram("1000 0 50 45").out, german) << "the tests' C locale";
    EXPECT_EQ(RunProgram("1000 0 50 45", "", "LANG=en_GB.UTF-8").out, english);
    EXPECT_EQ(RunProgram("1000 0 50 45", "", "LANG=de_DE.UTF-8").out, german);
    EXPECT_EQ(RunProgram("1000 0 50 45 --lang de", "", "LANG=en_GB.UTF-8").out, german);
    // The option outranks even LC_ALL, the strongest of the locale variables.
    EXPECT_EQ(RunProgram("--lang en 1000 0 50 45", "", "LC_ALL=de_DE.UTF-8").out, english);
    const Result refused = RunProgram("1000 0 50", "", "LANG=en_US.UTF-8");
    EXPECT_EQ(refused.code, 2);
    ExpectNoGerman(refused.err);
}

// How a spreadsheet opened by a double click decodes a CSV: by its
// byte-order mark when it has one, otherwise in the Windows code page of
// a German or English system.
QString DecodedAsASpreadsheetWould(const std::string& bytes) {
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Recognises an encoding by the byte-order mark at the start of the data and gives nullopt
    // without one.
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(data);
    QStringDecoder decoder = marked ? QStringDecoder(*marked) : QStringDecoder("windows-1252");
    // Not every build of Qt has a decoder for windows-1252; an invalid one would make the
    // comparisons below meaningless.
    EXPECT_TRUE(decoder.isValid());
    return decoder.decode(data);
}

TEST(TableForSpreadsheets, KeepsStoerungWhenOpenedByADoubleClick) {
    const std::vector<std::string> run{"1000", "0", "50", "45", "2", "--stoerung", "1:+100"};
    std::vector<std::string> forExcel = run;
    forExcel.push_back("--excel");
    const Result plain = Call(run);
    const Result excel = Call(forExcel);
    EXPECT_EQ(excel.code, kCalculatorOk);
    // The option puts the three bytes of the UTF-8 byte-order mark in front and changes nothing
    // else. The decoder drops the mark again, so the decoded text starts with "Schritt".
    EXPECT_EQ(excel.out, "\xEF\xBB\xBF" + plain.out);

    const QString decoded = DecodedAsASpreadsheetWould(excel.out);
    EXPECT_TRUE(decoded.startsWith(QStringLiteral("Schritt;V1 (ml)")))
        << decoded.left(20).toStdString();
    EXPECT_TRUE(
        decoded.contains(QString::fromUtf8("16;547,51;552,49;;;Störung: Wanne 1 +100 ml\n")));
    // Without the mark, what the option is for.
    EXPECT_TRUE(DecodedAsASpreadsheetWould(plain.out).contains(QString::fromUtf8("StÃ¶rung")));

    std::vector<std::string> englishForExcel = forExcel;
    englishForExcel.insert(englishForExcel.end(), {"--lang", "en"});
    std::vector<std::string> english = run;
    english.insert(english.end(), {"--lang", "en"});
    EXPECT_EQ(Call(englishForExcel).out, "\xEF\xBB\xBF" + Call(english).out);
    // The same call through the built program, with the option first, shows that the mark also
    // reaches the real standard output unchanged.
    EXPECT_EQ(RunProgram("--excel 1000 0 50 45 2 --stoerung 1:+100").out, excel.out);
}

} // namespace
} // namespace lumtaris

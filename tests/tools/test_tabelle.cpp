// SPDX-License-Identifier: GPL-3.0-or-later
// lumtaris-tabelle: its table, its messages and its exit codes, through the
// argument handling and through the built program.
#include "fuzz/TableCalculatorCheck.h"
#include "simulation/core/ParameterCheck.h"
#include "tools/TableCalculator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace lumtaris {
namespace {

// Runs the table calculator in two ways and holds both to the same texts: Call runs
// RunTableCalculator in this process with string streams, while RunProgram starts the built
// program through a shell and reads its streams back from files. Both hand over a Result, so the
// tests compare exit code, table and message alike. Refused input goes through one parameterised
// test that is instantiated twice, first for the plain parameters and then for --stoerung. The
// disturbed runs are compared with tables on disk, listed by a README that serves as the test's
// data. The program tests add what a string stream cannot show: exit codes as a shell sees them
// and output that the system refuses.
struct Result {
    // Stays outside the codes 0, 1 and 2 that the tests expect, so a result that was never filled
    // in fails the comparison.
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
    // The streams are new in each call, so two results can be compared whole without text from an
    // earlier call.
    r.code = RunTableCalculator(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The newline at the end of the text gives no extra empty line, so the size of the vector is
    // the number of rows: "a\nb\n" gives two. Empty text gives an empty vector, which is why tests
    // assert the size before they index.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TableCalculator, DefaultRun) {
    const Result r = Call({"1000", "0", "50", "45"});
    EXPECT_EQ(r.code, kCalculatorOk);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    // The header and steps 0 to 16. An ASSERT, because the lines below index into the vector and
    // would read past a shorter one.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)");
    // Nothing has been carried at step 0, so its last two cells are empty rather than 0,00.
    EXPECT_EQ(lines[1], "0;1000,00;0,00;;");
    // Tub 2 is empty at first, so its pipette carries 0,00 and tub 1 keeps 1000,00 - 785,40 =
    // 214,60.
    EXPECT_EQ(lines[2], "1;214,60;785,40;785,40;0,00");
    // Equilibrium shows in the last two cells: both pipettes carry 351,48, so the volumes stay as
    // they are. 447,51 + 552,49 is still the 1000 ml of the start.
    EXPECT_EQ(lines.back(), "16;447,51;552,49;351,48;351,48");
    // Leaving out D must give the same table as writing 2.
    EXPECT_EQ(Call({"1000", "0", "50", "45", "2"}).out, r.out);
    // A leading blank, a plus sign and a leading zero are other spellings of the same numbers.
    EXPECT_EQ(Call({" 1000", "+0", "050", "45"}).out, r.out);
}

TEST(TableCalculator, Decimals) {
    // The decimals change the run itself and not just its print: the same parameters end at step
    // 13 without decimals, at step 12 with one and at step 16 with two. The row counts below would
    // catch a version that only rounds the finished table.
    std::vector<std::string> lines = Lines(Call({"1000", "0", "50", "45", "0"}).out);
    ASSERT_EQ(lines.size(), 15u); // header and steps 0 to 13
    EXPECT_EQ(lines[2], "1;215;785;785;0");
    lines = Lines(Call({"1000", "0", "50", "45", "1"}).out);
    // The header and steps 0 to 12.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[2], "1;214,6;785,4;785,4;0,0");
}

TEST(TableCalculator, StepLimit) {
    // These parameters do not settle without decimals. That is no failure: the exit code stays
    // that of success, the table is complete, and the note goes to the error stream so that the
    // CSV holds nothing but rows.
    const Result r = Call({"1000", "1", "45", "45", "0"});
    EXPECT_EQ(r.code, kCalculatorOk);
    EXPECT_EQ(r.err, "Gleichgewicht bis Schritt 999 nicht erreicht.\n");
    const std::vector<std::string> lines = Lines(r.out);
    // The header and steps 0 to 999.
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines.back().substr(0, 4), "999;");
}

TEST(TableCalculator, Help) {
    // Both spellings must answer on the output stream with success. The text is searched for
    // pieces and not compared whole, so its wording may change around them.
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
    // Becomes the end of the test's name through the lambda that closes each instantiation.
    // Googletest wants it unique within one instantiation and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args;
    std::string message; // a part of the message
};

// Shared by two instantiations with their own prefixes, Cases and Disturbances, so a case name
// such as not_a_number may occur in both.
class BadInputTest : public testing::TestWithParam<BadCase> {};

// The output must stay empty, since a caller that redirects it to a file would otherwise take a
// begun table for a result.
TEST_P(BadInputTest, MessageAndNoTable) {
    const Result r = Call(GetParam().args);
    EXPECT_EQ(r.code, kCalculatorBadInput);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Several cases fix which check speaks first. {"-x", "1000", "0", "50"} also has too few numbers,
// but the unknown option is reported. "-1" begins with a minus too, yet counts as a number and
// fails by its range. The last two cases have each value in its range and are refused for their
// combination.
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

// Reads the file byte for byte through the stream buffer, so blanks and line ends are kept. A file
// that cannot be opened reads as empty text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The arguments go to the shell unquoted, which splits them at blanks, so they have to be plain
// words. With a stdoutTarget such as /dev/full there is nothing to read back, and out stays empty.
Result RunProgram(const std::string& args, const std::string& stdoutTarget = "") {
    const std::string dir = testing::TempDir();
    // Both names are the same in each call. The redirection empties the files first, and they are
    // read before the function returns, so a result holds only its own run.
    const std::string outPath = dir + "tabelle-out.txt", errPath = dir + "tabelle-err.txt";
    // The single quotes keep a program path with blanks in one piece.
    const std::string command = std::string("'") + LUMTARIS_TABELLE_PROGRAM + "' " + args + " >" +
                                (stdoutTarget.empty() ? outPath : stdoutTarget) + " 2>" + errPath;
    const int status = std::system(command.c_str());
    Result r;
    // std::system returns a wait status and not the exit code, so the code has to be taken out
    // with the macros. -1 stands for a command that did not end by itself.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = stdoutTarget.empty() ? ReadFile(outPath) : "";
    r.err = ReadFile(errPath);
    return r;
}

// The reference tables of disturbed runs: every row of the README's table
// is a call, its exit code and its whole output.
struct DisturbedReference {
    std::vector<std::string> args;
    int code = -1;
    // The file lies beside the README in the disturbed directory. With "-" the call is expected to
    // be refused.
    std::string table; // file name, "-" for none
};

std::vector<DisturbedReference> ReadDisturbedReferences() {
    std::ifstream in(std::string(LUMTARIS_TEST_DATA) + "/disturbed/README.md");
    std::vector<DisturbedReference> references;
    for (std::string line; std::getline(in, line);) {
        // Rows with data begin with a bar and a backtick; the heading, the separator row and the
        // prose do not and are passed over. With start position 0, rfind tests the beginning of
        // the line and does not search further.
        if (line.rfind("| `", 0) != 0)
            continue;
        // The call begins at position 3, right after the opening backtick, and runs up to the
        // closing one. A row "| `1000 0 50 45` | 0 | x.csv |" gives the four arguments, the code 0
        // and the table x.csv.
        const std::size_t close = line.find('`', 3);
        DisturbedReference r;
        // Splitting at blanks means that an argument of a row cannot itself contain one.
        std::istringstream args(line.substr(3, close - 3));
        for (std::string a; args >> a;)
            r.args.push_back(a);
        std::istringstream rest(line.substr(close + 1));
        std::string bar;
        // The bars are read as words of their own, so the row needs blanks around them.
        rest >> bar >> r.code >> bar >> r.table;
        references.push_back(r);
    }
    return references;
}

TEST(DisturbedTable, EqualsEveryReferenceTable) {
    const std::vector<DisturbedReference> references = ReadDisturbedReferences();
    // Without the fixed count, a README that is not found or whose rows have another form would
    // leave the loop empty and the test green. A new row needs a new number here.
    ASSERT_EQ(references.size(), 12u);
    for (const DisturbedReference& r : references) {
        std::string call;
        for (const std::string& a : r.args)
            call += a + ' ';
        // Names the call in each failure below, which otherwise would not tell the rows apart.
        SCOPED_TRACE(call);
        const Result result = Call(r.args);
        EXPECT_EQ(result.code, r.code);
        // A refused call leaves no table, and its message must name the first disturbance.
        if (r.table == "-") {
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("Störung 1 (Wanne"), std::string::npos) << result.err;
        } else {
            // Compared as a whole, so line ends and trailing semicolons count as well.
            EXPECT_EQ(result.out,
                      ReadFile(std::string(LUMTARIS_TEST_DATA) + "/disturbed/" + r.table));
            EXPECT_EQ(result.err, "");
        }
    }
}

TEST(DisturbedTable, TheIssuesExample) {
    const std::vector<std::string> lines =
        Lines(Call({"1000", "0", "50", "45", "2", "--stoerung", "1:+100"}).out);
    // The header, steps 0 to 16, one row for the disturbance and steps 17 to 31: 1 + 17 + 1 + 15.
    ASSERT_EQ(lines.size(), 34u);
    // The sixth column appears as soon as a disturbance is given, so the ordinary rows now end
    // with an empty cell and one more semicolon.
    EXPECT_EQ(lines[0], "Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml);Ereignis");
    EXPECT_EQ(lines[1], "0;1000,00;0,00;;;");
    EXPECT_EQ(lines[17], "16;447,51;552,49;351,48;351,48;");
    // The row of the disturbance repeats step 16, because adding liquid is not a step: 447,51 +
    // 100 = 547,51, tub 2 unchanged, and no amounts carried.
    EXPECT_EQ(lines[18], "16;547,51;552,49;;;Störung: Wanne 1 +100 ml");
    // Tub 2 was not touched, so its pipette still carries 351,48, while pipette 1 takes more from
    // the fuller tub: 547,51 - 430,02 + 351,48 = 468,97.
    EXPECT_EQ(lines[19], "17;468,97;631,03;430,02;351,48;");
    // The new equilibrium holds the larger total, 492,27 + 607,73 = 1100.
    EXPECT_EQ(lines.back(), "31;492,27;607,73;386,62;386,62;");
    // The option may stand anywhere; a plain amount is a positive one.
    EXPECT_EQ(Call({"--stoerung", "1:100", "1000", "0", "50", "45"}).out,
              Call({"1000", "0", "50", "45", "2", "--stoerung", "1:+100"}).out);
}

TEST(DisturbedTable, BoundAfterTheLastDisturbanceIsWrittenAsToday) {
    // 45 / 45 mm without decimals settle at 500 / 500 ml; one ml less then
    // cycles across a rounding boundary.
    const Result r = Call({"1000", "0", "45", "45", "0", "--stoerung", "1:-1"});
    // The limit is reached after the disturbance took effect, so this is an unsettled run with a
    // complete table. Had the disturbance still been waiting, the call would be refused, as the
    // case never_reached shows.
    EXPECT_EQ(r.code, kCalculatorOk);
    EXPECT_EQ(r.err, "Gleichgewicht bis Schritt 999 nicht erreicht.\n");
    const std::vector<std::string> lines = Lines(r.out);
    // One more than in an undisturbed run to step 999: the row of the disturbance.
    ASSERT_EQ(lines.size(), 1002u);
    EXPECT_EQ(lines.back().substr(0, 4), "999;");
}

TEST(DisturbedTable, Ten) {
    std::vector<std::string> args{"1000", "0", "50", "45"};
    // Ten is the highest number accepted; the case eleven below goes one beyond it. Adding to tub
    // 1 and taking from tub 2 in turn keeps the total at 1000 or 1010 ml, so neither tub runs
    // short.
    for (int i = 0; i < 10; ++i)
        args.insert(args.end(), {"--stoerung", i % 2 == 0 ? "1:+10" : "2:-10"});
    const Result r = Call(args);
    EXPECT_EQ(r.code, kCalculatorOk);
    // Counts the rows of disturbances by their text in the last column, which shows that each of
    // the ten took effect and none was merged or dropped.
    std::size_t events = 0;
    for (const std::string& line : Lines(r.out))
        events += line.find(";Störung: Wanne ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(events, 10u);
}

// Puts the disturbances behind a complete and valid set of parameters, so that a refusal can only
// come from them.
std::vector<std::string> WithDisturbances(std::vector<std::string> disturbanceArgs) {
    std::vector<std::string> args{"1000", "0", "50", "45", "2"};
    args.insert(args.end(), disturbanceArgs.begin(), disturbanceArgs.end());
    return args;
}

// The cases up to eleven fail while the arguments are read. The last three need the computed run:
// at step 6 tub 2 holds 40,82 ml and cannot give 151; 700 ml is more than the 607,73 ml left after
// the first disturbance; and a run that does not settle never gets to its disturbance.
// still_counts_parameters shows that the option and its value are not counted as numbers.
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

TEST(TableProgram, ExitCodesAndStreams) {
    // The exit codes are written as numbers in this test, since these are what scripts see;
    // renumbering the constants would show here.
    Result r = RunProgram("1000 0 50 45");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Lines(r.out)[2], "1;214,60;785,40;785,40;0,00");
    EXPECT_EQ(Lines(r.out).back(), "16;447,51;552,49;351,48;351,48");
    EXPECT_EQ(r.err, "");

    // Success with a note on the error stream: a run without equilibrium must not look like a
    // failure to a script.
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
    // Compared with the constant of the parameter check, so the program must pass on that very
    // text.
    EXPECT_NE(r.err.find(std::string(kNoLiquidText)), std::string::npos);

    r = RunProgram("1000 0 50 45 2 --stoerung 1:+100");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              ReadFile(std::string(LUMTARIS_TEST_DATA) + "/disturbed/1000_0_50_45_2_1x+100.csv"));

    // The run reaches an equilibrium before the disturbance is refused, yet none of its steps may
    // have been written.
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
    // regex_match covers the whole output, so a further line or a missing newline fails. The date
    // is held to its form alone, as its value depends on the day of the build; the version is
    // captured and compared below.
    ASSERT_TRUE(
        std::regex_match(r.out, match, std::regex(R"(Version (\d+\.\d+) / \d\d\.\d\d\.\d{4}\n)")))
        << r.out;
    EXPECT_EQ(match[1].str(), LUMTARIS_PROJECT_VERSION);
}

TEST(TableProgram, RefusedOutputIsNotSuccess) {
    // On Linux each write to this device fails as if the disk were full. A system without it skips
    // the test.
    if (!std::ifstream("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The table, the help and the version are written at different places in the code, each with
    // its own check of the stream.
    for (const char* args : {"1000 0 5 5", "--help", "--version"}) {
        const Result r = RunProgram(args, "/dev/full");
        // 1 and not 2, so a script can tell a full disk from wrong arguments.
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
        // The limit is set in a subshell and ends with it, so the test process and later runs keep
        // theirs. exec puts the program in the subshell's place, which makes its exit status the
        // one reported. The redirection behind the bracket sends messages to the pipe, while the
        // table goes to the limited file.
        const std::string command = std::string("(ulimit -f 0; exec '") + LUMTARIS_TABELLE_PROGRAM +
                                    "' " + args + " >'" + outPath + "') 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string err;
        char buffer[256];
        // Reads until the program closes its end. Closing the pipe earlier could cut off the
        // message or end the program while it writes.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            err.append(buffer, n);
        // As with std::system, this is a wait status, so a death by signal can be told from an
        // exit code.
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << args << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << args;
        EXPECT_NE(err.find("konnte nicht geschrieben werden."), std::string::npos) << args;
    }
}

// What a terminal would take for a command is shown, not sent.
TEST(TableCalculator, BadArgumentsAreShownEscaped) {
    // Pairs of an argument and its form in the message. The C1 case is written as two literals
    // because a hex escape takes in each hex digit that follows, so "31" would otherwise become
    // part of \x9b.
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
    // Each text is tried as a number and as an option name, since both messages repeat what was
    // typed.
    for (const auto& c : cases) {
        const Result r = Call({"1000", c.arg, "50", "45"});
        EXPECT_EQ(r.code, kCalculatorBadInput);
        EXPECT_NE(r.err.find("V2: '" + c.shown + "' ist keine ganze Zahl."), std::string::npos)
            << r.err;
        // A single argument is far too few, but the unknown option is reported before the count is
        // checked.
        const Result option = Call({"--" + c.arg});
        EXPECT_NE(option.err.find("Unbekannte Option: --" + c.shown), std::string::npos)
            << option.err;
    }
}

TEST(TableCalculator, BlanksAroundANumberAlike) {
    const Result plain = Call({"1000", "0", "50", "45"});
    // Blanks are put before, behind and on both sides, and the table must equal that of the plain
    // call.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{" 1000", "0 ", " 50 ", "45"},
          std::vector<std::string>{"1000 ", "0", "50", "45  "}}) {
        const Result r = Call(args);
        EXPECT_EQ(r.code, kCalculatorOk) << r.err;
        EXPECT_EQ(r.out, plain.out);
    }
    // The amount behind the colon is read by the same rule, so a blank at its end is allowed too.
    EXPECT_EQ(Call({"1000", "0", "50", "45", "2", "--stoerung", "1:+100 "}).code, kCalculatorOk);
}

} // namespace
} // namespace lumtaris

// cpdump run as a program, as a technician or a script runs it: over every
// file of the corpora, through --set and --out, and into each exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/section_images.h"
#include "support/ordinary_user.h"
#include "support/test_paths.h"

extern char** environ;

namespace cpdump_test {
namespace {

namespace fs = std::filesystem;
using section_images::BYTES;

const fs::path DATA = QPA_TEST_DATA_DIR;

struct RUN {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& path, const BYTES& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

BYTES bytes_of(const fs::path& path) {
  const std::string text = text_of(path);
  return BYTES(text.begin(), text.end());
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool has_line(const RUN& run, const std::string& line) {
  const auto lines = lines_of(run.out);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The codeplug version a corpus file's name gives ("v4-..."), for raw images.
std::vector<std::string> version_of(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name.size() > 2 && name[0] == 'v' && name[1] >= '1' && name[1] <= '7' && name[2] == '-')
    return {"--version", name.substr(1, 1)};
  return {};
}

class Cpdump : public section_images::SECTION_TEST {
 protected:
  void SetUp() override {
    SECTION_TEST::SetUp();
    install_codeplug_hooks();
    set_file_time_source([] { return std::int64_t{0}; });
  }
  void TearDown() override {
    cp().clear_personalities();
    cp().set_version(7);
    set_file_time_source(nullptr);
    set_codeplug_version_source(nullptr);
    set_field_item_resolver(nullptr);
    SECTION_TEST::TearDown();
  }

  static C_CODEPLUG& cp() { return current_codeplug(); }
  fs::path file(const std::string& name) const { return folder_ / name; }

  RUN cpdump(std::vector<std::string> args) const { return run(CPDUMP_PATH, std::move(args)); }
  RUN run(const std::string& program, std::vector<std::string> args) const {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = folder_ / "stdout", err = folder_ / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    RUN run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      run.status = WEXITSTATUS(status);
    run.out = text_of(out);
    run.err = text_of(err);
    return run;
  }

  // A valid codeplug of two trunked personalities, the first current.
  static void make_codeplug() {
    cp().clear_personalities();
    cp().set_version(7);
    cp().internal.model_number().set_string("R07-V25-22");
    for (int index : {1, 2}) {
      cp().add_trunked_personality(0);
      cp().select_personality(index);
      cp().trunked_table(F_NETWORK_PROGRAMMER_DATA)->add_row();
    }
    cp().select_personality(1);
  }
  // The codeplug saved in the format of `kind`; the store's result.
  static int save(int kind, const fs::path& path) {
    C_FILE_STREAM stream(path, FILE_OPEN::for_writing);
    switch (kind) {
      case FILE_KIND_NETWORK: return C_DSIF_NET(stream).write(&cp(), "net");
      case FILE_KIND_PERSONALITY: return C_DSIF_PER(stream).write(&cp(), "per");
      default: return C_DSIF_RAD(stream).write(&cp(), "rad");
    }
  }
  static BYTES image() { return section_images::encode(cp()); }

  ordinary_user::FOLDER folder_{"cpdump"};
};

// Every file of the corpora is read, and what it saves reads back the same.
TEST_F(Cpdump, RunsOnEveryCorpusFile) {
  std::vector<fs::path> files;
  for (const char* corpus : {"codeplugs", "files"}) {
    if (!fs::is_directory(DATA / corpus)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(DATA / corpus))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    std::vector<std::string> args = version_of(path);
    args.push_back(path.string());
    const RUN run = cpdump(args);
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << ": " << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = lines_of(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("kind=", 0), 0u);
    EXPECT_TRUE(has_line(run, run.status == 0 ? "validation=valid" : "validation=invalid"));
    for (const std::string& line : lines) EXPECT_NE(line.find('='), std::string::npos) << line;
    if (lines.front().find("old personality") != std::string::npos) continue;  // read only

    // Saved in its format and read again: the same, but for the time of writing
    // and for an old image, which is saved at version 7.
    const fs::path copy = file("copy" + path.extension().string());
    args.insert(args.end(), {"--out", copy.string()});
    ASSERT_EQ(cpdump(args).status, run.status);
    const RUN again = cpdump({copy.string()});
    ASSERT_EQ(again.status, run.status) << again.err;
    // A save is dated now, and an older file is saved at the version read.
    auto comparable = [](const std::string& text) {
      auto kept = lines_of(text);
      kept.erase(std::remove_if(kept.begin(), kept.end(),
                                [](const std::string& l) {
                                  return l.rfind("time=", 0) == 0 || l.rfind("version=", 0) == 0;
                                }),
                 kept.end());
      return kept;
    };
    EXPECT_EQ(comparable(again.out), comparable(run.out));
  }
}

// A change made with --set and saved with --out is what the saved file shows,
// in each format; the saved file keeps the personality it was read with as
// the current one.
TEST_F(Cpdump, SetThenOutShowsTheNewValue) {
  struct CASE {
    std::string name;
    int kind;
    std::vector<std::string> options;
    std::vector<std::string> shown;
  };
  const CASE cases[] = {
      {"a.net", FILE_KIND_NETWORK, {"--set", "NC1_CONTINUOUS=42"}, {"NC1_CONTINUOUS=42"}},
      {"a.per", FILE_KIND_PERSONALITY,
       {"--set", "INITIAL_TEXT_STRING=Dépôt 7"}, {"INITIAL_TEXT_STRING=Dépôt 7"}},
      {"a.rad", FILE_KIND_RADIO_IMAGE,
       {"--set", "SERIAL_NUMBER=987ZYX6543", "--set", "CHANNEL_FREQUENCY_PLAN[0][1]=410000000"},
       {"SERIAL_NUMBER=987ZYX6543", "CHANNEL_FREQUENCY_PLAN[0][1]=410000000"}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    make_codeplug();
    ASSERT_EQ(save(c.kind, file(c.name)), 0);
    const std::string saved_as = file("new-" + c.name).string();
    std::vector<std::string> args{file(c.name).string(), "--out", saved_as};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RUN changed = cpdump(args);
    ASSERT_EQ(changed.status, 0) << changed.err;
    const RUN saved = cpdump({saved_as});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(lines_of(saved.out).front(), lines_of(changed.out).front());
    for (const std::string& line : c.shown) {
      EXPECT_TRUE(has_line(changed, line)) << line;
      EXPECT_TRUE(has_line(saved, line)) << line;
    }
  }

  // Another personality changed: the file still opens on the first.
  const std::string rad = file("a.rad").string(), two = file("two.rad").string();
  ASSERT_EQ(cpdump({rad, "--personality", "2", "--set", "NC1_CONTINUOUS=77", "--out", two}).status, 0);
  const RUN first = cpdump({two});
  EXPECT_TRUE(has_line(first, "personality=1 trunked"));
  EXPECT_FALSE(has_line(first, "NC1_CONTINUOUS=77"));
  EXPECT_TRUE(has_line(cpdump({two, "--personality", "2"}), "NC1_CONTINUOUS=77"));
}

// A backslash in a text is printed doubled and a byte below blank or DEL as
// \xNN, so the two never look alike; either printed form given to --set
// stores the text that was printed, and any other backslash is refused.
TEST_F(Cpdump, ATextPrintsAndSetsBackslashesAndBytesApart) {
  struct CASE {
    std::string stored;
    std::string shown;
  };
  const CASE cases[] = {
      {"\\x7F", "\\\\x7F"},  // a backslash, x, 7 and F
      {"A\x7F" "B", "A\\x7FB"},  // A, the byte 0x7F, B
      {"C:\\", "C:\\\\"},
  };
  const std::string field = "INITIAL_TEXT_STRING=";
  const std::string stored = file("stored.rad").string(), other = file("other.rad").string();
  const std::string set = file("set.rad").string();
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.shown);
    make_codeplug();
    cp().find_item(F_INITIAL_TEXT_STRING)->set_string(c.stored);
    ASSERT_EQ(save(FILE_KIND_RADIO_IMAGE, stored), 0);
    const RUN shown = cpdump({stored});
    EXPECT_TRUE(has_line(shown, field + c.shown)) << shown.out;

    cp().find_item(F_INITIAL_TEXT_STRING)->set_string("X");
    ASSERT_EQ(save(FILE_KIND_RADIO_IMAGE, other), 0);
    const RUN changed = cpdump({other, "--set", field + c.shown, "--out", set});
    ASSERT_EQ(changed.status, 0) << changed.err;
    // The same lines but for the time the file was written.
    const auto undated = [](const std::string& text) {
      std::vector<std::string> lines = lines_of(text);
      std::erase_if(lines, [](const std::string& line) { return line.starts_with("time="); });
      return lines;
    };
    EXPECT_EQ(undated(cpdump({set}).out), undated(shown.out));
  }
  for (const char* value : {"\\q", "\\x7", "\\x7G", "A\\"}) {
    SCOPED_TRACE(value);
    const RUN refused = cpdump({stored, "--set", field + value});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--set " + field + value + ": a backslash"), std::string::npos)
        << refused.err;
  }
}

// A description is shown as the codeplug's texts are, from ISO-8859-1; one
// that earlier versions stored as typed, in UTF-8 (and cut at 199 bytes, even
// inside a letter), is shown as that, by cpdump as by the file windows. Bytes
// that read as UTF-8 only with a letter beyond ISO-8859-1 were not typed so:
// they are ISO-8859-1.
TEST_F(Cpdump, ADescriptionIsShownAsItsBytesWereMeant) {
  const std::string e_acute = "\xC3\xA9";  // in UTF-8
  std::string cut_short;
  for (int i = 0; i < 99; ++i) cut_short += e_acute;
  cut_short += '\xC3';
  struct CASE {
    const char* what;
    std::string stored;
    std::string shown;
  };
  const CASE cases[] = {
      {"ISO-8859-1", "Caf\xE9 \xFC \xDF", "Caf\u00e9 \u00fc \u00df"},
      {"UTF-8 as stored before", "Caf" + e_acute, "Caf\u00e9"},
      {"UTF-8 of German as stored before", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\u00fc\u00dfe"},
      {"ISO-8859-1 that reads as UTF-8 U+0130", "Kanal \xC4\xB0", "Kanal \u00c4\u00b0"},
      {"ISO-8859-1 that reads as UTF-8 U+05FD", "2\xD7\xBD W", "2\u00d7\u00bd W"},
      {"UTF-8 cut inside its last letter", cut_short, std::string(cut_short, 0, 198)},
      {"UTF-8 then a byte that is none", e_acute + "\xE9", "\u00c3\u00a9\u00e9"},
      {"cut short before its end", e_acute + "\xC3 x", "\u00c3\u00a9\u00c3 x"},
      {"ASCII", "Depot 4", "Depot 4"},
  };
  make_codeplug();
  const fs::path path = file("described.rad");
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(save(FILE_KIND_RADIO_IMAGE, path), 0);
    BYTES bytes = bytes_of(path);
    ASSERT_LE(c.stored.size(), FILE_DESCRIPTION_MAX);
    std::copy(c.stored.begin(), c.stored.end(), bytes.begin() + 11);
    put(path, bytes);
    const RUN run = cpdump({path.string()});
    EXPECT_TRUE(has_line(run, "description=" + c.shown)) << run.out;
    EXPECT_EQ(shown_description(c.stored), c.shown);
  }
}

// A change carries what the editor's change rules give it: the own groups in
// their ANN view under the ANN plan, the address book at its new widths.
TEST_F(Cpdump, ChangesCarryTheirEffectsOnOtherData) {
  const std::string valid = (DATA / "codeplugs" / "v7-valid.img").string();
  const RUN before = cpdump({valid});
  ASSERT_EQ(before.status, 0) << before.err;
  ASSERT_TRUE(has_line(before, "OWN_GROUP_NUMBERS[0][1]=327"));

  // The ANN view shows its own columns, as a window does, and takes a cell.
  const RUN ann = cpdump({valid, "--set", "NETWORK_DIALLING_PLAN=4", "--set",
                          "ANN_OWN_GROUP_NUMBERS[0][1]=120"});
  ASSERT_TRUE(ann.status == 0 || ann.status == 1) << ann.status << ": " << ann.err;
  EXPECT_TRUE(has_line(ann, "ANN_OWN_GROUP_NUMBERS[0][1]=120"));
  for (const char* column : {"[0][2]=", "[0][3]=", "[0][4]=", "[0][5]="})
    EXPECT_NE(ann.out.find(std::string("\nANN_OWN_GROUP_NUMBERS") + column), std::string::npos)
        << column;
  EXPECT_EQ(ann.out.find("\nOWN_GROUP_NUMBERS["), std::string::npos);
  // Its fleet type is computed from the fleet.
  EXPECT_EQ(cpdump({valid, "--set", "NETWORK_DIALLING_PLAN=4", "--set",
                    "ANN_OWN_GROUP_NUMBERS[0][5]=1"}).status, 2);

  // Widths: every entry survives, cut where the new width is narrower.
  auto entries = [](const RUN& run, int col) {
    std::vector<std::string> found;
    const std::string cell = "][" + std::to_string(col) + "]=";
    for (const std::string& line : lines_of(run.out))
      if (line.rfind("ADDRESS_BOOK[", 0) == 0 && line.find(cell) != std::string::npos)
        found.push_back(line.substr(line.find('=') + 1));
    return found;
  };
  const auto numbers = entries(before, 0), names = entries(before, 1);
  ASSERT_FALSE(numbers.empty());
  const std::string narrow = file("w4.img").string();
  ASSERT_EQ(cpdump({valid, "--set", "SHORTFORM_DIAL_STRING_SIZE=4", "--set",
                    "SHORTFORM_ALPHNUM_NAME_SIZE=3", "--out", narrow}).status, 0);
  const RUN after = cpdump({narrow});
  EXPECT_EQ(after.status, 0) << after.out;
  EXPECT_EQ(entries(after, 0).size(), numbers.size());
  for (std::size_t i = 0; i < numbers.size() && i < entries(after, 0).size(); ++i) {
    EXPECT_EQ(entries(after, 0)[i], numbers[i].substr(0, 4));
    EXPECT_EQ(entries(after, 1)[i], names[i].substr(0, 3));
  }
}

// Every table is printed: each column a window places in it, for each of its
// rows. Each cell takes back the value printed for it, as a text or a number
// as the cell holds it, so that nothing printed changes; a column only shown
// takes nothing.
TEST_F(Cpdump, EveryTablePrintsAndTakesBackEachCell) {
  clear_decode_error();
  cp().set_version(7);
  BYTES corpus = bytes_of(DATA / "codeplugs" / "v7-valid.img");
  ASSERT_TRUE(cp().decode_image(corpus));
  // Its conventional channels lie outside its radio's band, which an entry
  // refuses: they are moved into it.
  for (int p = 1; p <= cp().personality_count(); ++p) {
    ASSERT_TRUE(cp().select_personality(p));
    if (cp().current_kind != CONVENTIONAL_KIND) continue;
    C_CP_TABLE* channels = cp().find_item(F_CONVENTIONAL_PERSONALITIES)->as_table();
    for (int row = 0; row < channels->get_row_count(); ++row)
      for (int field : {F_CONV_PERS_RX, F_CONV_PERS_TX})
        channels->set_cell_value(150'000'000, row, find_field_by_number(field)->link());
  }
  ASSERT_TRUE(cp().select_personality(1));
  const fs::path valid = file("valid.img");
  put(valid, image());
  std::set<int> tables_with_rows;
  std::set<std::string> shown_only;
  for (int p = 1; p <= cp().personality_count(); ++p) {
    SCOPED_TRACE("personality " + std::to_string(p));
    ASSERT_TRUE(cp().select_personality(p));
    const std::vector<std::string> read{valid.string(), "--personality", std::to_string(p)};
    const RUN run = cpdump(read);
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::string> printed;
    for (const std::string& line : lines_of(run.out))
      printed.emplace(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    std::vector<std::string> set_back = read;
    for (const FIELD_COLUMN_PAIR& pair : field_column_map()) {
      const FIELD_DEF& table = *find_field_by_number(pair.table);
      const FIELD_DEF& column = *find_field_by_number(pair.column);
      C_CODE* item = table.item();
      // Not shown: a view another table shows under its own name, a table of
      // the other kind of personality, a column of another version.
      if (!item || item->get_id() != table.number ||
          (table.mode() != 0 && table.mode() != cp().current_kind + 1) ||
          column.version_from() > 7 || column.version_below() <= 7)
        continue;
      const int rows = item->as_table()->get_row_count();
      if (rows > 0) tables_with_rows.insert(table.number);
      for (int row = 0; row < rows; ++row) {
        const std::string cell = std::string(table.name) + "[" + std::to_string(row) + "][" +
                                 std::to_string(column.link()) + "]";
        ASSERT_TRUE(printed.count(cell)) << cell;
        if (row > 0) continue;
        const std::string change = cell + "=" + printed[cell];
        if (is_view_only_column(table.number, column.number))
          shown_only.insert(change);
        else
          set_back.insert(set_back.end(), {"--set", change});
      }
      // The personality list shows the kind of each personality.
      for (int row = 0; table.number == F_MPTCONVENTIONAL_PERSONALITY && row < rows; ++row) {
        const bool conventional = cp().personality(row + 1)->kind == CONVENTIONAL_KIND;
        EXPECT_EQ(printed["MPTCONVENTIONAL_PERSONALITY[" + std::to_string(row) + "][0]"],
                  conventional ? "conventional" : "trunked");
      }
    }
    const RUN again = cpdump(set_back);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, run.out);
  }
  // The ANN view of the own groups shows only under its plan: see
  // ChangesCarryTheirEffectsOnOtherData.
  for (const FIELD_COLUMN_PAIR& pair : field_column_map()) {
    if (pair.table != F_ANN_OWN_GROUP_NUMBERS) {
      EXPECT_TRUE(tables_with_rows.count(pair.table)) << find_field_by_number(pair.table)->name;
    }
  }
  EXPECT_FALSE(shown_only.empty());
  for (const std::string& change : shown_only) {
    const RUN refused = cpdump({valid.string(), "--set", change});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--set " + change + ": shown only"), std::string::npos)
        << refused.err;
  }

  // A text cell takes a text.
  const RUN text = cpdump({valid.string(), "--set", "TEXT_RELATED_STATUS[0][0]=abc"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(has_line(text, "TEXT_RELATED_STATUS[0][0]=abc"));
}

// 0 valid, 1 invalid, 2 unreadable or refused with one line on standard
// error that says why; a refused request saves nothing.
TEST_F(Cpdump, ExitStatuses) {
  make_codeplug();
  cp().trunked_table(F_ADDRESS_BOOK)->add_row();
  const std::string rad = file("valid.rad").string();
  ASSERT_EQ(save(FILE_KIND_RADIO_IMAGE, rad), 0);
  const BYTES whole = bytes_of(rad);
  put(file("short.rad"), BYTES(whole.begin(), whole.begin() + 100));
  put(file("cut.rad"), BYTES(whole.begin(), whole.begin() + FILE_HEADER_SIZE + 700));
  ASSERT_EQ(save(FILE_KIND_NETWORK, file("newer.net")), 0);
  BYTES net = bytes_of(file("newer.net"));
  net[223] = '8';
  put(file("newer.net"), net);
  // An old personality file: a short header and the image.
  BYTES old(SHORT_HEADER_SIZE, 0);
  const BYTES body = image();
  ASSERT_NE(body.size() % 256, 60u);  // that length would make it an old network file
  SHORT_HEADER header;
  make_short_header(header, static_cast<long>(body.size()));
  std::copy(header.bytes.begin(), header.bytes.end(), old.begin());
  old.insert(old.end(), body.begin(), body.end());
  put(file("old.per"), old);
  put(file("big.img"), BYTES(LARGEST_IMAGE + 1, 0));
  fs::create_directory(file("folder.rad"));
  ASSERT_EQ(mkfifo(file("pipe.rad").c_str(), 0600), 0);
  put(file("locked.rad"), whole);
  fs::permissions(file("locked.rad"), fs::perms::none);
  // Copies of the program for an ordinary user, the one alone without its
  // language file beside it.
  const std::string program = folder_.copy_program(CPDUMP_PATH, {"w_dealer.en"}).string();
  const std::string bare = folder_.copy_program(CPDUMP_PATH, {}, "bare").string();
  const std::string raw = (DATA / "codeplugs" / "v7-no-model-number.img").string();
  const std::string out = file("out.rad").string();

  struct CASE {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string err;  // in the one line on standard error
    bool without_language = false;
  };
  const CASE cases[] = {
      {"valid", {rad}, 0, ""},
      {"valid, changed and saved", {rad, "--set", "NC1_CONTINUOUS=5", "--out", out}, 0, ""},
      {"help", {"-h"}, 0, ""},
      {"invalid (no model number)", {raw}, 1, ""},
      {"old personality file", {file("old.per").string()}, 0, ""},
      {"newer file, network edition", {file("newer.net").string(), "--network"}, 0, ""},
      {"missing file", {file("none.rad").string()}, 2, "none.rad: no such file"},
      {"in a missing folder", {file("none/x.rad").string()}, 2, "x.rad: no such file"},
      {"a folder", {file("folder.rad").string()}, 2, "folder.rad: is a folder"},
      {"a pipe", {file("pipe.rad").string()}, 2, "pipe.rad: not a file"},
      {"unreadable", {file("locked.rad").string()}, 2,
       "locked.rad: cannot be read (permission denied)"},
      {"shorter than its header", {file("short.rad").string()}, 2, "could not be read completely"},
      {"truncated body", {file("cut.rad").string()}, 2, "could not be decoded"},
      {"no codeplug file and larger than an image", {file("big.img").string()}, 2,
       "larger than any radio image"},
      {"newer network file", {file("newer.net").string()}, 2, "newer codeplug version"},
      {"unknown field", {rad, "--set", "NO_SUCH_FIELD=1", "--out", out}, 2,
       "--set NO_SUCH_FIELD=1: no field of that name"},
      {"out of range", {rad, "--set", "NC1_CONTINUOUS=256", "--out", out}, 2,
       "--set NC1_CONTINUOUS=256: not a valid value (0..255, step 1)"},
      {"not a number", {rad, "--set", "NC1_CONTINUOUS=x", "--out", out}, 2, "not a number"},
      {"text longer than its field", {rad, "--set", "SERIAL_NUMBER=0123456789A", "--out", out}, 2,
       "--set SERIAL_NUMBER=0123456789A: longer than the field's 10 characters"},
      {"text as long as its field", {rad, "--set", "SERIAL_NUMBER=0123456789", "--out", out}, 0,
       ""},
      {"text cell longer than its column",
       {rad, "--set", "ADDRESS_BOOK[0][1]=ABCDEFGHIJKLMNOP", "--out", out}, 2,
       "--set ADDRESS_BOOK[0][1]=ABCDEFGHIJKLMNOP: longer than the field's 14 characters"},
      {"row outside the table", {rad, "--set", "CHANNEL_FREQUENCY_PLAN[5][1]=1", "--out", out}, 2,
       "no row 5"},
      {"bad personality", {rad, "--personality", "3", "--out", out}, 2, "no such personality"},
      {"old personality file saved", {file("old.per").string(), "--out", out}, 2, "read only"},
      {"saved into a missing folder", {rad, "--out", file("none/out.rad").string()}, 2,
       "out.rad: cannot be written (no such folder)"},
      {"unknown option", {rad, "--colour"}, 2, "unknown option --colour"},
      {"unknown short option", {rad, "-x"}, 2, "unknown option -x"},
      {"standard input", {"-"}, 2, "standard input"},
      {"no input", {}, 2, "no input file"},
      {"undecodable, without the language file", {file("cut.rad").string()}, 2,
       "the data could not be decoded", true},
      {"short, without the language file", {file("short.rad").string()}, 2,
       "File error: the file could not be read completely", true},
      {"newer, without the language file", {file("newer.net").string()}, 2,
       "newer codeplug version", true},
  };
  const auto check = [&](const CASE& c) {
    std::error_code ignored;
    fs::remove(out, ignored);
    const RUN run = this->run(c.without_language ? bare : program, c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 2) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_EQ(run.err.rfind("cpdump: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(out));
    } else {
      EXPECT_EQ(run.err, "");
    }
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.err.find("permission denied") != std::string::npos)
      EXPECT_TRUE(ordinary_user::run_checks(folder_, [&] { check(c); }));  // root reads every file
    else
      check(c);
  }
  EXPECT_EQ(cpdump({"-h"}).out.rfind("usage: cpdump", 0), 0u);
}

// A part that fails validation with no field to blame names the section and
// what of it is wrong.
TEST_F(Cpdump, ADamagedSectionIsNamed) {
  make_codeplug();
  const std::string rad = file("valid.rad").string();
  ASSERT_EQ(save(FILE_KIND_RADIO_IMAGE, rad), 0);
  const BYTES whole = bytes_of(rad);
  struct CASE {
    const char* what;
    std::size_t at;  // the byte changed
    std::string line;
  };
  // The image opens with the internal part's record: [L][T]...[K], L one byte.
  const std::size_t length_at = FILE_HEADER_SIZE, checksum_at = length_at + 1 + whole[length_at];
  const CASE cases[] = {
      {"length", length_at, "invalid=section 0x01: length"},
      {"checksum", checksum_at, "invalid=section 0x01: checksum"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    BYTES damaged = whole;
    ++damaged[c.at];
    put(file("damaged.rad"), damaged);
    const RUN run = cpdump({file("damaged.rad").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(has_line(run, c.line)) << run.out;
  }
}

}  // namespace
}  // namespace cpdump_test

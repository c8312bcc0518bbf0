#pragma once
// One whole codeplug in memory: the internal part (0x01 and below), the
// external part (0x30 and below, with the personality list) and one working
// copy of each personality kind, in which the current personality is edited.
//
// The current personality's content lives in the working copy of its kind and
// goes back into its list slot before the current personality changes, before
// any size is taken for writing and before the external part is written.
// Windows bind to the working copies, never to list slots.
//
// Offsets in an image count from the start of the span handed in: that span
// is the image base.

#include <cstdint>
#include <span>
#include <vector>

#include "codeplug/codeplug_context.h"
#include "codeplug/conventional_sections.h"
#include "codeplug/external_sections.h"
#include "codeplug/internal_sections.h"
#include "codeplug/trunked_personality.h"
#include "codeplug/value_items.h"

class C_DEPEND_LIST;

// Where the external part starts in an image: 640 from version 7 on, 512 in
// older images (encoding always uses 640).
inline constexpr int EXTERNAL_PART_AT = INTERNAL_PART_BYTES;
inline constexpr int OLD_EXTERNAL_PART_AT = 512;
// The external part's reserve, counted in its size word.
inline constexpr int EXTERNAL_RESERVE = 200;
// The most the external part with its reserve may take.
inline constexpr int EXTERNAL_PART_LIMIT = 16384;
// The largest radio image.
inline constexpr int LARGEST_IMAGE = EXTERNAL_PART_AT + EXTERNAL_PART_LIMIT;
// Recorded with the format category when an image does not fit its buffer.
inline constexpr int IMAGE_TOO_LARGE = 41;

class C_CODEPLUG : public CODEPLUG_CONTEXT {
 public:
  // With an image, decodes it at once.
  explicit C_CODEPLUG(std::span<std::uint8_t> image = {});
  ~C_CODEPLUG() override;

  // CODEPLUG_CONTEXT
  int codeplug_version() override;
  C_CODE* internal_model_number() override;
  long band_code() override;

  // Image. Decoding leaves the decode error flag for the caller; false when it
  // is set. Encoding writes nothing outside `image` and answers false, with
  // last_error recorded, when the internal part outgrows its 640 bytes or the
  // image its buffer.
  bool decode_image(std::span<std::uint8_t> image);
  bool encode_image(std::span<std::uint8_t> image);
  // Encodes into `image`, sized to what the codeplug writes (internal and
  // external part).
  bool encode_whole_image(std::vector<std::uint8_t>& image);
  bool write_internal_part(C_IMAGE_CURSOR& cursor);
  bool write_external_part(C_IMAGE_CURSOR& cursor);
  // The body of a network file / of a personality file.
  bool write_trunked_personality(std::span<std::uint8_t> body);
  bool write_current_personality(std::span<std::uint8_t> body);
  void prepare();
  void mark_sections();

  // Sizes (whole 1: with L, K and the sub-sections).
  int get_external_size(int whole);
  int get_size(int whole);
  // Whether a new personality of the kind in new_kind still fits.
  bool room_for_personality();

  // The personality list. Indices count from 1; an index outside the list
  // or an empty slot is refused (false) and changes nothing.
  bool select_personality(int index);
  bool add_trunked_personality(int no_table_row);
  bool add_conventional_personality(int no_table_row);
  bool delete_personality(int index);
  // No personality left; the state flags, the kind and the version are a
  // new codeplug's.
  void clear_personalities();
  int personality_count();
  int current_index();
  // Slot `index` (from 1), or nullptr.
  C_CP_PERSONALITY* personality(int index);
  // The working copy of current_kind into the current slot, so that the list
  // holds what is being edited.
  void store_working_copy();

  // Copies from another codeplug; this one receives.
  // Marks the other codeplug's sections first, as every copy does.
  // The whole codeplug, every entry it carries without a field included.
  C_CODEPLUG& assign(C_CODEPLUG& other);
  // The network's sections, or a personality, alone: what their copy rules
  // leave out keeps this codeplug's values.
  void copy_network_parts(C_CODEPLUG& other);
  void copy_current_personality(C_CODEPLUG& other);
  void copy_trunked_personality(C_CODEPLUG& other);
  void copy_conventional_personality(C_CODEPLUG& other);
  // The other codeplug's network replaces this one's; this one's network
  // extras (0x95) stay.
  void change_network(C_CODEPLUG& other);

  // File imports: the body of the file and the codeplug version its header gives.
  void import_network_file(std::span<std::uint8_t> body, int file_version);
  void import_trunked_personality_file(std::span<std::uint8_t> body, int file_version);
  void import_conventional_personality_file(std::span<std::uint8_t> body, int file_version);
  // The 59-byte network record of an old network file (the caller has set
  // version 4). False when there is no trunked personality to take it.
  bool import_old_network_file(std::span<std::uint8_t> data);

  // Sets the codeplug version. Raised from 5 or below to 6 or more, every
  // trunked personality read in the old layout keeps its network identity as
  // row 0 of its network programmer data.
  void set_version(int version);

  // Each hands `list` to every validation it runs; the AND of them.
  bool validate_internal_part(C_DEPEND_LIST* list);
  bool validate_network_parts(C_DEPEND_LIST* list);
  bool validate_personality_parts(C_DEPEND_LIST* list);
  // The internal part fails its validation through its model number alone,
  // which choosing a model of the model table mends.
  bool internal_part_fails_only_by_model();

  // DEALER_PROGRAMMER gets as many rows as NETWORK_PROGRAMMER_DATA has.
  static void synchronise_tables(C_CP_TRUNKED_PERS& personality);

  // The item a dictionary record shows, in the roots, the working copies or
  // the container itself; records showing another field's item find that one.
  C_CODE* find_item(int field);

  C_CP_PERSONALITY_LIST& list() { return external.personalities; }
  C_CODE& current_index_item() { return list().options.section_81.current_index(); }
  C_CODE& personality_present() { return list().personality_present(); }
  C_CODE& personality_count_item() { return list().personality_count(); }
  // The working copy of a kind (0 trunked, 1 conventional).
  C_CP_PERSONALITY& working_copy(int kind);

  CODEPLUG_FLAGS state_flags;
  C_CP_INTERNAL internal;
  C_CP_EXTERNAL external;
  int current_kind = 0;
  C_CP_TRUNKED_PERS trunked_copy;
  C_CP_CONV_PERS conventional_copy;
  // The kind the user is about to add (set by the editor): 1 conventional.
  C_CODE_BYTE new_kind;
  // Set and cleared by the editor.
  int list_changed = 0;

 private:
  void read_external_part(C_IMAGE_CURSOR& cursor);
  // Slot `index` into the working copy of its kind; false when it is empty.
  bool load(int index);
  // The current index, adding a trunked personality to an empty list; 0
  // only when none could be added.
  int current_or_first();
  // Slot `index` as a personality of `kind`, replaced by a new one when it
  // holds the other kind or nothing.
  C_CP_PERSONALITY* slot_of_kind(int index, int kind);
  bool add_personality(int kind, int no_table_row);
  // Runs `part` over every personality of the list (the current one in its
  // working copy) and ANDs the answers.
  template <class PART>
  bool each_personality(PART part);
  // The personality part of the working copy (0x82, 0x84, 0x97) into the
  // current slot, which becomes trunked; then the slot back into the copy.
  void adopt_trunked();
  void adopt_conventional();
  // A working copy cleared and read from a file body in the layout of
  // `file_version`; then the codeplug's version is `after`.
  void read_file_body(C_CP_SECTION& copy, std::span<std::uint8_t> body, int file_version,
                      int after);
  // Every trunked list entry keeps the network identity it was read with.
  void seed_list_networks();
};

// The two program-wide codeplugs: the one windows, files and radio writes
// work on, and its copy for radio reads and Cancel. Made at first use,
// current first; backup goes first at exit. Its version is the program-wide
// codeplug version.
C_CODEPLUG& current_codeplug();
C_CODEPLUG& backup_codeplug();
// Makes current_codeplug's version the program-wide codeplug version and lets
// dictionary records reach their items in the two codeplugs (done when they
// are made; again wherever something else was installed meanwhile).
void install_codeplug_hooks();

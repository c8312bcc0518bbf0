#pragma once
// What an item or section reaches of the codeplug that holds it. The codeplug
// container implements it; tests use a double.
//
// The container sets the pointers once it is whole; until then they are null
// and everything reached through them reads as absent. Nothing calls into the
// context from a constructor.

class C_CODE;
class C_CP_PERSONALITY;
class C_CP_SECTION;
class C_CP_TABLE;

// The container's state flags; the main window sets and tests them.
struct CODEPLUG_FLAGS {
  int radio_loaded = 0;
  int network_loaded = 0;
  int personality_loaded = 0;
  int radio_valid = 0;
  int network_valid = 0;
  int personality_valid = 0;

  // The radio-wide part is there and passed its checks.
  bool radio_usable() const { return radio_loaded && radio_valid; }
};

class CODEPLUG_CONTEXT {
 public:
  CODEPLUG_CONTEXT() = default;
  virtual ~CODEPLUG_CONTEXT() = default;
  CODEPLUG_CONTEXT(const CODEPLUG_CONTEXT&) = delete;
  CODEPLUG_CONTEXT& operator=(const CODEPLUG_CONTEXT&) = delete;

  // This codeplug's version: its external root's version item plus 7.
  virtual int codeplug_version() = 0;
  // The model number item of the internal root, or nullptr.
  virtual C_CODE* internal_model_number() = 0;
  // The frequency band code of internal section 0x02.
  virtual long band_code() = 0;
  // An item of the designated trunked personality; nullptr if none.
  virtual C_CODE* trunked_item(int field);
  // The table of that field in the designated trunked personality, or nullptr.
  C_CP_TABLE* trunked_table(int field);
  // A radio-wide item of the external root (the power levels of 0x9E); nullptr if none.
  virtual C_CODE* radio_item(int field);
  // All 0 until the container has installed its flags.
  const CODEPLUG_FLAGS& flags() const;

  // For as long as it lives, a designation makes `entry` the trunked or the
  // conventional personality of its context (by the entry's kind); then the
  // one designated before comes back.
  class DESIGNATION {
   public:
    DESIGNATION(CODEPLUG_CONTEXT& context, C_CP_PERSONALITY& entry);
    ~DESIGNATION() { *slot_ = previous_; }
    DESIGNATION(const DESIGNATION&) = delete;
    DESIGNATION& operator=(const DESIGNATION&) = delete;

   private:
    C_CP_PERSONALITY** slot_;
    C_CP_PERSONALITY* previous_;
  };

  // Set by the container: its working copies, its external root and its flags.
  C_CP_PERSONALITY* trunked = nullptr;
  C_CP_PERSONALITY* conventional = nullptr;
  C_CP_SECTION* external_root = nullptr;
  CODEPLUG_FLAGS* state = nullptr;
};

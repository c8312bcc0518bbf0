#include "shell/edition_hooks.h"

const EDITION_HOOKS& edition_hooks() {
  static const EDITION_HOOKS none{};
  const EDITION_HOOKS* hooks = program_edition().hooks;
  return hooks ? *hooks : none;
}

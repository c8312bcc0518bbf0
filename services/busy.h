#pragma once
// Nested busy sections: the wait cursor shows while at least one is open.

void busy_begin();
void busy_end();
void busy_reset();
int busy_count();

// SPDX-License-Identifier: MIT

#pragma once

class QKeyEvent;

// The key a press means to the program's keys and accelerators: the letter of the key's place on
// the keyboard, whatever the layout, as the platforms these keys were laid out for report it. A
// layout's own Latin letter counts as it is (AZERTY's A is A); a letter of another script counts
// as the Latin letter that the US layout has at that place (Ы, Σ and І are all S). Other keys,
// and modifiers, are left as they are. Returns a Qt::Key value.
int PhysicalKey(const QKeyEvent &event);

// The vocabulary of the message box: for every client message code and every server error code,
// the text-table key of its message (or the caller's text), its buttons, the button the back key
// presses while it shows, and what else showing it does. Data only; the overlay reads it and
// handles the few rows marked special in code of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace messagecodes {

enum class Buttons : uint8_t {
    Ok,        // button one: the text of "txt_dialog_ok", callback one
    OkCancel,  // and button two: the text of "txt_dialog_cancel", callback two
    Special,   // laid out by the overlay (client 610, server 10, 17 and 23)
};

// What the back key does while a message of the code shows.
enum class BackKey : uint8_t { ButtonOne, ButtonTwo, Nothing };

enum class Effect : uint8_t {
    None,
    HideSettings,  // the settings box is made invisible where it stands
    Special,       // the overlay's own handling (client 1, 34, 144, 610; server 10, 17, 23)
};

struct Row {
    // The codes the row covers, both included.
    int from;
    int to;
    // The text-table key of the message; null: the message is the caller's text.
    const char* key;
    Buttons buttons;
    BackKey back;
    Effect effect;
};

// The client message codes and the server error codes, each ascending and without overlaps.
extern const Row kClientRows[];
extern const size_t kClientRowCount;
extern const Row kServerRows[];
extern const size_t kServerRowCount;

// The row that covers the code, or null.
const Row* findClientRow(int code);
const Row* findServerRow(int code);

// The back key's button for a code without a row.
constexpr BackKey kDefaultBackKey = BackKey::ButtonOne;

}  // namespace messagecodes

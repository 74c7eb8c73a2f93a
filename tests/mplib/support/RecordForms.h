// Packing helpers and the table of every list form with one record and its bytes, for record tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mplib/ListForms.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"

namespace record_forms {

// Packs a whole list the way the list setters do; empty when the list must not be sent.
template <class Form, class List>
std::string pack(const List& list, bool* sent = nullptr) {
    mp::wire::ByteWriter w;
    const bool ok = mp::wire::packList<Form>(list, w);
    if (sent) {
        *sent = ok;
    }
    return ok ? std::string(reinterpret_cast<const char*>(w.data()), w.size()) : std::string();
}

// Reads from an exactly sized heap copy, so that any read past the value trips the sanitizer.
template <class Form>
std::vector<typename Form::Record> readExact(const std::string& bytes, size_t length) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
    std::copy(bytes.begin(), bytes.begin() + length, copy.get());
    std::vector<typename Form::Record> out;
    mp::wire::readList<Form>(copy.get(), length, out);
    return out;
}

// One form with one record and the bytes it must pack to. `tail` is the offset inside the record
// where a last text starts that may end with the value (-1: none).
struct FormCase {
    const char* name;
    std::string hex;
    int tail;
    std::function<std::string()> packOne;
    std::function<std::string(const std::string&, size_t)> readRepack;  // read a prefix, pack it again
    std::function<size_t(const std::string&, size_t)> countPrefix;
};

template <class Form>
FormCase formCase(const char* name, const typename Form::Record& rec, const char* hex, int tail = -1) {
    return FormCase{
        name,
        hex,
        tail,
        [rec] { return pack<Form>(std::vector<typename Form::Record>{rec}); },
        [](const std::string& bytes, size_t n) { return pack<Form>(readExact<Form>(bytes, n)); },
        [](const std::string& bytes, size_t n) { return readExact<Form>(bytes, n).size(); },
    };
}

// A player whose every field holds a distinct value, with one card.
StructTaLaPlayer samplePlayer();

// Every list form, each with one record and its bytes. The table is built in several files, as
// each form instantiates its own packing and reading.
std::vector<FormCase> formCases();
std::vector<FormCase> valueFormCases();
std::vector<FormCase> lobbyFormCases();
std::vector<FormCase> economyFormCases();
std::vector<FormCase> playerFormCases();

}  // namespace record_forms

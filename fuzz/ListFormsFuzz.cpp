// Feeds arbitrary bytes as a list value to one list form or packed record (the first byte picks
// which, the rest is the value) and checks the walk: what is read packs back to the bytes it
// was read from, reads again the same, and the bytes left behind hold no whole record.
#include <cstdint>
#include <string>
#include <vector>

#include "mplib/ListForms.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"

using namespace mp::wire;

namespace {

// How the packed bytes relate to the value they were read from.
enum class Packs {
    Exactly,       // the value's first bytes, unchanged
    ClosingLast,   // the same, but a last text that ran to the end gains its 0x00
    WithoutZeros,  // the value's bytes less every 0x00
};

template <class Form>
std::string pack(const std::vector<typename Form::Record>& list) {
    ByteWriter w;
    if (!packList<Form>(list, w)) {
        __builtin_trap();  // what was read from at most 4 KB always packs
    }
    return std::string(reinterpret_cast<const char*>(w.data()), w.size());
}

template <class Form>
std::vector<typename Form::Record> read(const std::string& value) {
    std::vector<typename Form::Record> list;
    readList<Form>(value, list);
    return list;
}

template <class Form, Packs kPacks>
void check(const std::string& value) {
    const std::string bytes = pack<Form>(read<Form>(value));
    if (pack<Form>(read<Form>(bytes)) != bytes) {
        __builtin_trap();  // the packed list reads as the same list
    }
    if constexpr (kPacks == Packs::WithoutZeros) {
        std::string nonZero;
        for (char c : value) {
            if (c != '\0') {
                nonZero += c;
            }
        }
        if (bytes != nonZero) {
            __builtin_trap();
        }
    } else {
        const std::string closed = kPacks == Packs::ClosingLast ? value + '\0' : value;
        if (bytes.size() > closed.size() || closed.compare(0, bytes.size(), bytes) != 0) {
            __builtin_trap();
        }
        // The walk ended at a cut record, which is dropped whole: nothing more reads from there.
        if (bytes.size() < value.size() && !read<Form>(value.substr(bytes.size())).empty()) {
            __builtin_trap();
        }
    }
}

using Check = void (*)(const std::string&);

// The seeds in fuzz/corpus/ListFormsFuzz/ start with their form's place in this list.
const Check kChecks[] = {
    &check<CardForm, Packs::Exactly>,
    &check<CardGroupForm, Packs::Exactly>,
    &check<ByteForm<int>, Packs::Exactly>,
    &check<ByteForm<unsigned char>, Packs::Exactly>,
    &check<NonZeroByteForm, Packs::WithoutZeros>,
    &check<LE32Form, Packs::Exactly>,
    &check<StringForm, Packs::ClosingLast>,
    &check<ByteGroupForm, Packs::Exactly>,
    &check<BettingPlayerForm, Packs::Exactly>,
    &check<PokerPlayerForm, Packs::Exactly>,
    &check<HandPlayerForm, Packs::Exactly>,
    &check<SheddingPlayerForm, Packs::Exactly>,
    &check<DicePlayerForm, Packs::Exactly>,
    &check<CardHolderPlayerForm, Packs::Exactly>,
    &check<ResultPlayerForm, Packs::Exactly>,
    &check<PlayerGamingForm, Packs::Exactly>,
    &check<PlayerResultForm, Packs::Exactly>,
    &check<CardSlotForm, Packs::Exactly>,
    &check<FriendForm, Packs::Exactly>,
    &check<PlayerForInviteForm, Packs::Exactly>,
    &check<MailForm, Packs::Exactly>,
    &check<TopInfoForm, Packs::Exactly>,
    &check<TopHeaderForm, Packs::ClosingLast>,
    &check<RoomInfoForm, Packs::Exactly>,
    &check<TableInfoForm, Packs::Exactly>,
    &check<RoomBetForm, Packs::Exactly>,
    &check<ItemForm, Packs::Exactly>,
    &check<ListXMoneyForm, Packs::Exactly>,
    &check<PromotionForm, Packs::Exactly>,
    &check<RewardVIPForm, Packs::Exactly>,
    &check<TaskInfoForm, Packs::ClosingLast>,
    &check<EtemetInfo88Form, Packs::Exactly>,
    &check<EtemetInfo149Form, Packs::Exactly>,
    &check<TelcoInfoForm, Packs::Exactly>,
    &check<VISAInfoCardForm, Packs::Exactly>,
    &check<VISAInfoTransferForm, Packs::Exactly>,
    &check<XMoneyForm, Packs::Exactly>,
    &check<BetSicboForm, Packs::Exactly>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A list value comes from one received parameter, which the client never holds above 20 KB;
    // 4 KB keeps every packed list below the writer's limit, so every read list packs.
    if (size == 0 || size > 4097) {
        return 0;
    }
    const size_t form = data[0] % (sizeof(kChecks) / sizeof(kChecks[0]));
    kChecks[form](std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}

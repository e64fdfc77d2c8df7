// VN_GraphicsFile::FindText: the search over the texts and fence names of a graphics file, forward or
// backward from a position, by substring or whole word, with or without case.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "kernel/AnsiCase.h"
#include "kernel/CodePage.h"

#include "VN_GrTextScan.h"
#include "VN_OemCase.h"
#include "VN_TextScan.h"

namespace {

using namespace VN_GrFormat;

// Stored texts are OEM. Ignoring case compares each byte as its ANSI character upper-cased and turned
// back into OEM, which is what the pattern (typed in ANSI) becomes too.
struct CaseTables {
    std::array<unsigned char, 256> patternFolded;  // ANSI -> upper -> OEM
    std::array<unsigned char, 256> patternExact;   // ANSI -> OEM

    CaseTables() {
        // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
        // would not end.
        for (int c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            patternFolded[c] = kernel::AnsiToOemChar(kernel::AnsiToUpper(byte));
            patternExact[c] = kernel::AnsiToOemChar(byte);
        }
    }
};

// The tables are built on the first call; C++ makes that initialization of a local static safe
// when several threads arrive at once, and later calls share the result.
const CaseTables& Tables() {
    static const CaseTables tables;
    return tables;
}

// The C library's white space in the "C" locale; bytes from 0x80 are none.
bool IsSpace(unsigned char c) {
    // The range from tab to carriage return covers the codes 9 to 13.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Converts the search text once, in the constructor, so that comparing a candidate needs no
// conversion of the pattern. A null m_fold doubles as the sign that case matters.
class TextMatcher {
  public:
    // `text` must not be null: the loop below reads it up to its terminator. Both callers check
    // this first.
    TextMatcher(const char* text, VN_SearchFlags flags)
        : m_wholeWord(VN_Has(flags, VN_SearchFlags::WholeWord)),
          m_fold(!VN_Has(flags, VN_SearchFlags::MatchCase) ? &VN_OemCase::Upper().upper : nullptr) {
        const auto& patternTable = m_fold != nullptr ? Tables().patternFolded : Tables().patternExact;
        // Without the cast to unsigned char, characters from 0x80 up would be negative indexes
        // where char is signed.
        for (const char* p = text; *p != '\0'; ++p)
            m_pattern.push_back(static_cast<char>(patternTable[static_cast<unsigned char>(*p)]));
    }

    // The text as stored, upper-cased when the case does not matter.
    std::string_view Pattern() const { return m_pattern; }
    bool MatchCase() const { return m_fold == nullptr; }

    // An empty pattern matches at position 0 of a candidate, even an empty one, unless whole words
    // are asked for.
    bool Matches(std::string_view candidate) const {
        const std::size_t m = m_pattern.size();
        // `start + m` stays within the candidate, which MatchesAt relies on, as it does no bounds
        // check of its own.
        if (m > candidate.size()) return false;
        for (std::size_t start = 0; start + m <= candidate.size(); ++start) {
            if (!MatchesAt(candidate, start)) continue;
            if (!m_wholeWord) return true;
            const bool startsWord = start == 0 || IsSpace(static_cast<unsigned char>(candidate[start - 1]));
            const bool endsWord =
                start + m == candidate.size() || IsSpace(static_cast<unsigned char>(candidate[start + m]));
            // A hit inside a word does not end the scan. For "cat" in "concat cat", the match at 3
            // follows an 'n' and is passed over; the one at 7 follows a space, ends the text and
            // counts.
            if (startsWord && endsWord) return true;
        }
        return false;
    }

  private:
    // Folds the candidate's byte alone, since the pattern was folded when it was built.
    bool MatchesAt(std::string_view candidate, std::size_t start) const {
        for (std::size_t j = 0; j < m_pattern.size(); ++j) {
            auto c = static_cast<unsigned char>(candidate[start + j]);
            if (m_fold != nullptr) c = (*m_fold)[c];
            if (c != static_cast<unsigned char>(m_pattern[j])) return false;
        }
        return true;
    }

    const bool m_wholeWord;
    // Points to the shared upper-case table, not owned; null for a search that respects case.
    const std::array<std::uint8_t, 256>* const m_fold;
    std::string m_pattern;  // OEM, folded like the candidates
};

}  // namespace

bool VN_GrMayHoldText(std::span<const std::uint8_t> bytes, std::uint32_t offset, const char* text,
                      VN_SearchFlags flags, const CZEB_EventBase& stop) {
    // A null text is not decided here: the answer "may occur" sends the caller on to the real
    // search, and FindText refuses null.
    if (text == nullptr) return true;
    // Using the same matcher as FindText gives the scan the same converted pattern. The whole-word
    // flag is not passed on, so the scan can report text that the element walk then rejects.
    const TextMatcher matcher(text, flags);
    const VN_TextScan::Scanner scan(matcher.Pattern(), matcher.MatchCase());
    const bool forward = VN_Has(flags, VN_SearchFlags::Forward);
    // The offset is cut to the size because subspan past the end is undefined; an offset beyond
    // the file leaves an empty range.
    return scan.MayOccur(forward ? bytes.subspan(std::min<std::size_t>(offset, bytes.size())) : bytes, stop);
}

vn_ret VN_GraphicsFile::FindText(CScanProgress* progress, std::uint32_t& offset, const char* text,
                                 VN_SearchFlags flags, const CZEB_EventBase* cancel) {
    // On a hit `offset` is left at the element found. A further forward call steps past it first,
    // except at offset 0, where the caller must set Continue or the same element is examined
    // again.
    if (progress == nullptr || text == nullptr) return vn_ret::Refused;
    const TextMatcher matcher(text, flags);
    if (!IsOpen()) return vn_ret::NotOpen;
    // This shared pointer keeps the snapshot alive for the whole search, which runs without the
    // file's lock.
    const auto snapshot = Snapshot();
    if (!snapshot || snapshot->bytes.empty()) return vn_ret::NotOpen;
    const std::span<const std::uint8_t> bytes = snapshot->bytes;
    const std::uint32_t last = snapshot->lastElement;
    // The empty file was turned away above, so the division is sound. With 1000 bytes, offset 250
    // reports 0.25 going forward and 0.75 going backward.
    const double step = 1.0 / static_cast<double>(bytes.size());
    // The file's own event is reset, so an earlier CancelSearch does not stop this search. An
    // event from the caller is left as it is and may already be set.
    if (cancel == nullptr) m_cancelSearch.Reset();
    const CZEB_EventBase& stop = cancel != nullptr ? *cancel : m_cancelSearch;

    const bool forward = VN_Has(flags, VN_SearchFlags::Forward);
    // Forward wins when both direction flags are set; with neither, the loop ends in Failed.
    const bool backward = !forward && VN_Has(flags, VN_SearchFlags::Backward);
    // A fresh forward search from 0 examines the record at 0 itself.
    bool first = forward && offset == 0 && !VN_Has(flags, VN_SearchFlags::Continue);
    LineBuffer line;
    RecordView record;
    for (;;) {
        if (stop.IsSet()) return vn_ret::Stopped;
        if (forward) {
            if (offset > last) return vn_ret::Failed;
            // NextRecord moves before it reads, so the record at 0 would be skipped without this
            // exception.
            if (!first) {
                const vn_ret rc = NextRecord(bytes, last, offset);
                if (rc == vn_ret::MapFailed) return vn_ret::MapFailed;
                if (rc != vn_ret::Success) return vn_ret::Failed;
            }
            first = false;
            progress->SetPhaseFraction(offset * step);
        } else if (backward) {
            if (offset == 0 || PreviousRecord(bytes, offset) != vn_ret::Success) return vn_ret::Failed;
            progress->SetPhaseFraction(1.0 - offset * step);
        } else {
            return vn_ret::Failed;
        }

        const vn_ret rc = ReadRecord(bytes, offset, record);
        if (rc == vn_ret::MapFailed) return vn_ret::MapFailed;
        if (rc != vn_ret::Success) {
            // A relocated element's old record: its new version comes later in the file.
            if (forward && std::uint64_t{offset} + kHeaderSize <= bytes.size() &&
                (bytes[offset] & kFlagAltered))
                continue;
            return vn_ret::InvalidElement;
        }

        std::string_view candidate;
        if (record.header.graphicType == kTypeLine && (record.header.flags & kFlagFence)) {
            if (DecodeLineBody(record.body, true, line) != vn_ret::Success) return vn_ret::MapFailed;
            candidate = line.fenceName;
        } else if (record.header.graphicType == kTypeText) {
            TextView textView;
            if (DecodeTextBody(record.body, textView) != vn_ret::Success) return vn_ret::MapFailed;
            candidate = textView.text;
        } else {
            continue;
        }
        // The filter is asked only about elements that carry a searchable text, and before the
        // comparison, so an excluded element cannot be a hit.
        if (!progress->FilterElement(record.record.data())) continue;
        if (matcher.Matches(candidate)) return vn_ret::FoundInGraphics;
    }
}

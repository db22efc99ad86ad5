#pragma once
// What layout needs to know about a character: its direction class (a reduced form of the
// Unicode bidirectional classes), whether it attaches to the character before it, and where a
// line may break around it. Ranges cover the scripts the game ships (Latin, Cyrillic,
// Vietnamese, Arabic, Japanese, Korean, Chinese) and the common punctuation.

#include <string_view>

namespace vt {

enum class BidiClass : unsigned char {
  kL,    // left-to-right letters (and anything not listed below)
  kR,    // right-to-left letters (Arabic, Hebrew)
  kEN,   // digits
  kES,   // plus and minus
  kET,   // currency, percent, degree
  kCS,   // separators inside numbers: , . / : no-break space
  kWS,   // spaces
  kON,   // other punctuation and symbols
  kNSM,  // combining marks (take the class of the character they attach to)
};

BidiClass BidiClassOf(char32_t c);

/// Combining marks and joiners: drawn with the character before them.
bool AttachesToPrevious(char32_t c);
/// Spaces that separate words (a line may break after them; they hang at a line's end).
bool IsBreakingSpace(char32_t c);
/// Ideographs, kana and full-width forms: a line may break between any two of them. Not
/// Hangul: Korean breaks at spaces, like Latin.
bool IsCjk(char32_t c);
/// Hangul syllables and jamo (conjoining, compatibility and half-width).
bool IsHangul(char32_t c);
/// Closing punctuation and small kana that must not start a line.
bool ForbidsBreakBefore(char32_t c);
/// Opening punctuation that must not end a line.
bool ForbidsBreakAfter(char32_t c);
/// The mirrored form of a bracket drawn right to left, or the character itself.
char32_t MirrorOf(char32_t c);
/// Scripts whose letters change shape with their neighbours, so words are shaped whole.
bool IsJoiningScript(std::string_view script);

}  // namespace vt

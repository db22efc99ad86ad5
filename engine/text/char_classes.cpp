/*
 * Answers layout's questions about single characters from fixed code point ranges: direction
 * class, attachment to the previous character, line breaking and mirroring. The functions keep no
 * state and can be called in any order. Two lean on a neighbour: BidiClassOf asks
 * AttachesToPrevious for marks, and IsCjk asks IsHangul for its exception.
 */
#include "engine/text/char_classes.h"

namespace vt {

namespace {
bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }
}  // namespace

// The order of the tests matters because the later ranges are broad and contain characters that
// the earlier ones pick out. Whatever passes all of them, such as accented Latin, Cyrillic, kana
// and ideographs, ends as kL.
BidiClass BidiClassOf(char32_t c) {
  if (c < 0x80) {
    if (c >= '0' && c <= '9') return BidiClass::kEN;
    if (c == '+' || c == '-') return BidiClass::kES;
    if (c == '#' || c == '$' || c == '%') return BidiClass::kET;
    if (c == ',' || c == '.' || c == '/' || c == ':') return BidiClass::kCS;
    if (c == ' ' || c == '\t') return BidiClass::kWS;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return BidiClass::kL;
    return BidiClass::kON;
  }
  // Must precede the kR test: 0x064B, an Arabic vowel mark, lies inside 0x0590 to 0x08FF.
  if (AttachesToPrevious(c)) return BidiClass::kNSM;
  if (c == 0xA0 || c == 0x202F || c == 0x060C || c == 0x2044 || c == 0xFF0C || c == 0xFF0E || c == 0xFF0F ||
      c == 0xFF1A)
    return BidiClass::kCS;
  // Arabic-Indic digits get the same class as European ones and must be caught before the kR range
  // around them.
  if (In(c, 0x0660, 0x0669) || In(c, 0x06F0, 0x06F9) || In(c, 0xFF10, 0xFF19) || c == 0xB2 || c == 0xB3 || c == 0xB9)
    return BidiClass::kEN;
  if (In(c, 0xA2, 0xA5) || c == 0xB0 || c == 0xB1 || c == 0x066A || In(c, 0x2030, 0x2034) || In(c, 0x20A0, 0x20CF))
    return BidiClass::kET;
  // 0x2212, the minus sign, would otherwise fall into the symbol range 0x2100 to 0x2BFF below.
  if (c == 0xFF0B || c == 0xFF0D || c == 0x2212) return BidiClass::kES;
  if (In(c, 0x2000, 0x200A) || c == 0x3000 || c == 0x1680) return BidiClass::kWS;
  if (In(c, 0x0590, 0x08FF) || In(c, 0xFB1D, 0xFDFF) || In(c, 0xFE70, 0xFEFF) || In(c, 0x10800, 0x10FFF) ||
      In(c, 0x1E800, 0x1EFFF))
    return BidiClass::kR;
  if (In(c, 0xA1, 0xBF) || c == 0xD7 || c == 0xF7 || In(c, 0x2010, 0x205E) || In(c, 0x2100, 0x2BFF) ||
      In(c, 0x3001, 0x3003) || In(c, 0x3008, 0x3020) || In(c, 0xFF01, 0xFF0F) || In(c, 0xFF1B, 0xFF20) ||
      In(c, 0xFF3B, 0xFF40) || In(c, 0xFF5B, 0xFF65) || In(c, 0xFE30, 0xFE4F))
    return BidiClass::kON;
  return BidiClass::kL;
}

// Besides combining marks this takes in the zero-width joiners (0x200C, 0x200D), the variation
// selectors (0xFE00 to 0xFE0F) and the combining kana voicing marks (0x3099, 0x309A).
bool AttachesToPrevious(char32_t c) {
  return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x0591, 0x05BD) || In(c, 0x0610, 0x061A) ||
         In(c, 0x064B, 0x065F) || c == 0x0670 || In(c, 0x06D6, 0x06DC) || In(c, 0x06DF, 0x06E4) ||
         In(c, 0x06E7, 0x06E8) || In(c, 0x06EA, 0x06ED) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) ||
         In(c, 0x200C, 0x200D) || In(c, 0x20D0, 0x20FF) || In(c, 0x3099, 0x309A) || In(c, 0xFE00, 0xFE0F) ||
         In(c, 0xFE20, 0xFE2F);
}

// The no-break space 0xA0 is left out on purpose: it separates words but must not offer a break.
bool IsBreakingSpace(char32_t c) { return c == ' ' || c == '\t' || In(c, 0x2000, 0x200A) || c == 0x3000 || c == 0x1680; }

bool IsHangul(char32_t c) {
  return In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) || In(c, 0xAC00, 0xD7FF) ||
         In(c, 0xFFA0, 0xFFDC);
}

bool IsCjk(char32_t c) {
  // Korean is written with spaces between words and breaks only there, as Korean interfaces
  // do; its syllables and jamo inside the ranges below are left out.
  if (IsHangul(c)) return false;
  // 0x3000 is skipped between the first two ranges because IsBreakingSpace already claims it.
  return In(c, 0x2E80, 0x2FFF) || In(c, 0x3001, 0x303F) || In(c, 0x3040, 0x30FF) || In(c, 0x3100, 0x31FF) ||
         In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) || In(c, 0xFF00, 0xFFEF) ||
         In(c, 0x20000, 0x3FFFF);
}

// Also holds the long vowel mark 0x30FC, the ellipsis, and the Arabic comma and question mark.
bool ForbidsBreakBefore(char32_t c) {
  switch (c) {
    case '!': case '%': case ')': case ',': case '.': case ':': case ';': case '?': case ']': case '}':
    case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011: case 0x3015:
    case 0x301F: case 0x30FC: case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063:
    case 0x3083: case 0x3085: case 0x3087: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9:
    case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E:
    case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF3D: case 0xFF5D: case 0x2026: case 0x00BB: case 0x061F:
    case 0x060C:
      return true;
    default:
      return false;
  }
}

// 0xA0 is listed with the opening brackets so that the text after a no-break space is held to it.
bool ForbidsBreakAfter(char32_t c) {
  switch (c) {
    case '(': case '[': case '{': case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010:
    case 0x3014: case 0x301D: case 0xFF08: case 0xFF3B: case 0xFF5B: case 0x00AB: case 0xA0:
      return true;
    default:
      return false;
  }
}

// Each pair is listed both ways, so applying this twice gives the character back. CJK brackets are
// not in the table and come back unchanged.
char32_t MirrorOf(char32_t c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    case 0xAB: return 0xBB;
    case 0xBB: return 0xAB;
    default: return c;
  }
}

// Tags are compared exactly, case included. Hebr and Thaa are listed, so their words count as
// whole pieces too.
bool IsJoiningScript(std::string_view script) {
  return script == "Arab" || script == "Syrc" || script == "Nkoo" || script == "Mong" || script == "Hebr" ||
         script == "Thaa";
}

}  // namespace vt

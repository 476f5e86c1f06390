/*
 * Weighs a parsed terminfo entry and a few environment values into the facts that drawing and key
 * decoding rest on. CapabilitiesOf does the main work: it settles the colour depth, hands the
 * entry to the dialect, then takes keys, glyphs and line drawing from the same entry. RefusalOf
 * judges separately whether the cursor can be placed at all, and CapabilitiesOf does not consult
 * it. No state is kept between calls, so the functions may be called in any order.
 */
#include "terminal/terminal_capabilities.h"

#include <algorithm>

namespace quadrell {
namespace {

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}

// The terminfo key strings and what they mean here; the shifted forms have
// no meaning but are known, so that they are taken whole.
struct NamedKey {
  std::string_view name;
  Key key;
};

// KeyStringsOf walks this table from top to bottom, and its result keeps that order; two names
// with the same bytes both end up in it. A name added here must be in kTerminfoStrings too, which
// lists the strings that are read.
constexpr NamedKey kNamedKeys[] = {
    {"kich1", Ext(ExtendedKey::kInsert)},
    {"kdch1", Ext(ExtendedKey::kDelete)},
    {"khome", Ext(ExtendedKey::kHome)},
    {"kend", Ext(ExtendedKey::kEnd)},
    {"kcub1", Ext(ExtendedKey::kLeft)},
    {"kcuf1", Ext(ExtendedKey::kRight)},
    {"kcuu1", Ext(ExtendedKey::kUp)},
    {"kcud1", Ext(ExtendedKey::kDown)},
    {"kf1", Ext(ExtendedKey::kF1)},
    {"kf2", Ext(ExtendedKey::kF2)},
    {"kf3", Ext(ExtendedKey::kF3)},
    {"kf4", Ext(ExtendedKey::kF4)},
    {"kf5", Ext(ExtendedKey::kF5)},
    {"kf6", Ext(ExtendedKey::kF6)},
    {"kf7", Ext(ExtendedKey::kF7)},
    {"kf8", Ext(ExtendedKey::kF8)},
    {"kf9", Ext(ExtendedKey::kF9)},
    {"kf10", Ext(ExtendedKey::kF10)},
    {"kf11", Ext(ExtendedKey::kF11)},
    {"kf12", Ext(ExtendedKey::kF12)},
    {"kLFT5", Ext(ExtendedKey::kCtrlLeft)},
    {"kRIT5", Ext(ExtendedKey::kCtrlRight)},
    {"kHOM5", Ext(ExtendedKey::kCtrlHome)},
    {"kEND5", Ext(ExtendedKey::kCtrlEnd)},
    {"kNXT5", Ext(ExtendedKey::kCtrlPageDown)},
    {"kIC", Ext(ExtendedKey::kOther)},
    {"kDC", Ext(ExtendedKey::kOther)},
    {"kHOM", Ext(ExtendedKey::kOther)},
    {"kEND", Ext(ExtendedKey::kOther)},
    {"kLFT", Ext(ExtendedKey::kOther)},
    {"kRIT", Ext(ExtendedKey::kOther)},
    {"kDC5", Ext(ExtendedKey::kOther)},
    {"kIC5", Ext(ExtendedKey::kOther)},
    {"knp", Ext(ExtendedKey::kOther)},
};

// Tells only that the entry has the name: a string that is present but empty counts here, while
// StringOf gives the same empty text for both cases.
bool Has(const TerminfoEntry& entry, std::string_view name) {
  return entry.strings.contains(name);
}

std::string StringOf(const TerminfoEntry& entry, std::string_view name) {
  const auto found = entry.strings.find(name);
  return found == entry.strings.end() ? std::string() : found->second;
}

// st reports every sequence it does not know on its own standard error, and
// knows none of the start-up questions.
bool IsSt(std::string_view term) {
  // The dash keeps out names that merely begin with the same two letters.
  return term == "st" || term.starts_with("st-");
}

// A key string of the entry's is taken as its key unless a typed key has
// the same bytes: a printable character, Enter, Tab, Backspace, Delete or
// Esc alone keep their meaning (a terminal whose left arrow sends
// Backspace has the two keys on one code). Longer strings that begin with a
// printable character would hold back typing, and are left out too.
bool IsKeyString(std::string_view bytes) {
  if (bytes.empty()) {
    return false;
  }
  // Unsigned, so that bytes from 0x80 up fall under the test for 0x20 and above and are refused;
  // as negative chars they would slip past it.
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first >= 0x20) {
    return false;
  }
  // The first byte is a control byte by now. ESC [ D is accepted here for its length, while ESC
  // alone goes on to the test below.
  if (bytes.size() >= 2) {
    return true;
  }
  return first != '\r' && first != '\n' && first != '\t' && first != '\b' && first != 0x1b &&
         first != 0;
}

std::vector<KeyString> KeyStringsOf(const TerminfoEntry& entry) {
  std::vector<KeyString> keys;
  for (const NamedKey& named : kNamedKeys) {
    const std::string bytes = StringOf(entry, named.name);
    if (IsKeyString(bytes)) {
      keys.push_back(KeyString{bytes, named.key});
    }
  }
  return keys;
}

LineDrawing LineDrawingOf(const TerminfoEntry& entry) {
  return LineDrawing{StringOf(entry, "acsc"), StringOf(entry, "smacs"), StringOf(entry, "rmacs")};
}

GlyphSet GlyphsOf(const TerminfoEntry& entry, std::string_view codeset) {
  // A UTF-8 locale needs nothing from the entry. In other codesets the glyphs come from the
  // codeset's upper half, with the entry's line-drawing strings beside it.
  if (WritesUtf8(codeset)) {
    return GlyphSet();
  }
  return GlyphSet(UpperHalfOf(codeset), LineDrawingOf(entry));
}

}  // namespace

Refusal RefusalOf(const TerminfoEntry& entry) {
  // The flags are asked before the moves, so an entry with hc is refused as hard copy even if it
  // has cup.
  if (entry.flags.contains("hc")) {
    return Refusal::kHardCopy;
  }
  if (entry.flags.contains("gn")) {
    return Refusal::kGeneric;
  }
  const bool rowAndColumn = Has(entry, "hpa") && Has(entry, "vpa");
  // Home with single or counted steps reaches every cell: an entry with just home, cud1 and cuf1
  // passes.
  const bool fromHome = Has(entry, "home") && (Has(entry, "cud1") || Has(entry, "cud")) &&
                        (Has(entry, "cuf1") || Has(entry, "cuf"));
  if (!Has(entry, "cup") && !rowAndColumn && !fromHome) {
    return Refusal::kNoCursorPlacing;
  }
  return Refusal::kNone;
}

std::string_view RefusalReason(Refusal refusal) {
  switch (refusal) {
    case Refusal::kHardCopy:
      return "is a hard-copy terminal (hc), which cannot place the cursor";
    case Refusal::kGeneric:
      return "is a generic line type (gn), which says nothing of placing the cursor";
    case Refusal::kNoCursorPlacing:
      return "has no way to place the cursor (no cup)";
    case Refusal::kNone:
      break;
  }
  return "";
}

std::string QuotedForMessage(std::string_view text, std::size_t maxBytes) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text.substr(0, maxBytes)) {
    // Unsigned, since a negative char would pass for a control byte below and its shift would
    // index kHex before its start.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte == 0x1b) {
      quoted += "\\e";
    } else if (byte < 0x20 || byte >= 0x7f) {
      // Two digits for each byte: 0xc3 becomes \xc3, from 0xc3 >> 4 = 12 and 0xc3 & 0xf = 3.
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xf];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  // The limit counts bytes of the input, not of the result: 64 bytes that each become a
  // four-character escape make 256 characters between the quotes.
  if (text.size() > maxBytes) {
    quoted += "...";
  }
  return quoted;
}

TerminalCapabilities CapabilitiesOf(const TerminfoEntry& entry,
                                    const TerminalEnvironment& environment) {
  const std::string_view term = environment.term;
  // Two separate grounds for true colour: with the extension the dialect builds the RGB sequences
  // itself, while with the entry's RGB flag it passes the packed colour to setaf and setab.
  const bool rgbExtension = environment.colorTerm == "truecolor" ||
                            environment.colorTerm == "24bit" || entry.flags.contains("Tc");
  const bool rgbEntry = entry.flags.contains("RGB") && Has(entry, "setaf") && Has(entry, "setab");
  const auto colours = entry.numbers.find("colors");
  const int colourCount = colours == entry.numbers.end() ? 0 : colours->second;
  ColourDepth depth = ColourDepth::kMonochrome;
  // With 256 colours and COLORTERM=truecolor this gives true colour; without the latter, and
  // without Tc or RGB, the same entry gives 16 colours.
  if (colourCount >= 8 && (rgbEntry || rgbExtension)) {
    depth = ColourDepth::kTrueColour;
  } else if (colourCount >= 16) {
    depth = ColourDepth::kAnsi16;
  } else if (colourCount >= 8) {
    depth = ColourDepth::kAnsi8;
  }
  const bool hasColours =
      (Has(entry, "setaf") && Has(entry, "setab")) || (Has(entry, "setf") && Has(entry, "setb"));
  // A colour count is of no use without strings that set colours. True colour is exempt, as the
  // RGB extension needs none from the entry.
  if (!hasColours && depth != ColourDepth::kTrueColour) {
    depth = ColourDepth::kMonochrome;
  }
  PaddingRules padding;
  padding.xonXoff = entry.flags.contains("xon");
  padding.noPadCharacter = entry.flags.contains("npc");
  const auto paddingBaud = entry.numbers.find("pb");
  padding.paddingBaudRate = paddingBaud == entry.numbers.end() ? 0 : paddingBaud->second;
  padding.baudRate = environment.baudRate;
  if (const std::string pad = StringOf(entry, "pad"); !pad.empty()) {
    padding.padCharacter = pad[0];
  }
  // Made in place: a default dialect would be built for nothing.
  TerminalCapabilities capabilities(TerminalDialect(entry, depth, rgbExtension, padding));
  // Both this flag and the next are true in a default object, so they have to be set here even
  // when the answer is no. The dialect has a begin string at this point only if the entry has
  // Sync.
  capabilities.synchronizedOutput = !capabilities.dialect.beginUpdate().empty();
  capabilities.answersQuestions = entry.flags.contains("XT") && !IsSt(term);
  capabilities.keypadOn = StringOf(entry, "smkx");
  capabilities.keypadOff = StringOf(entry, "rmkx");
  capabilities.keys = KeyStringsOf(entry);
  capabilities.glyphs = GlyphsOf(entry, environment.codeset);
  capabilities.lineDrawing = LineDrawingOf(entry);
  return capabilities;
}

std::string FallbackTerminalName(std::string_view term) {
  // Plain xterm gives no name, since looking it up again would only fail again; xterm-new gives
  // xterm.
  return term.starts_with("xterm") && term != "xterm" ? "xterm" : "";
}

}  // namespace quadrell

#include "page/code_map.h"

#include <array>
#include <memory>

#include "platform/gbk.h"

namespace quorvex {
namespace {

bool IsHanziLead(uint8_t lead) { return lead >= 0xB0 && lead <= 0xFE; }

// A GBK two-byte code. Results that the rules compute by offsets are held to this, so that
// a stray code in a file cannot put a NUL, a control byte or a lone high byte into the text.
bool IsGbkPair(uint16_t code) { return gbk::IsLead(LeadByte(code)) && gbk::IsTrail(TrailByte(code)); }
uint16_t KeepIfGbk(uint16_t code) { return IsGbkPair(code) ? code : kBlankCode; }

// Kinds other than 0 and 5, before the symbol code table: the fixed symbols, rows 0xA0 and
// 0xAA, the last vertical forms and the pair table. Returns false when none applies.
bool MapOtherKinds(uint16_t code, uint16_t* out) {
  switch (code) {
    case 0xAAB0: *out = 0xA3EC; return true;
    case 0xAAB1: *out = 0xA3AE; return true;
    case 0xACF0: *out = 0xA1AF; return true;
    case 0xAAB2: *out = 0xA3AD; return true;
    default: break;
  }
  const uint8_t lead = LeadByte(code);
  if (lead == 0xA0) {  // the same position in row 0xA3
    *out = KeepIfGbk(static_cast<uint16_t>(code + 0x300));
    return true;
  }
  if (lead == 0xAA) {
    *out = KeepIfGbk(static_cast<uint16_t>(code - 0x90D));
    return true;
  }
  switch (code) {
    case 0xA6F9: *out = 0xA1A2; return true;
    case 0xA6F8: *out = 0xA1A3; return true;
    case 0xA6F6: *out = 0xA1A4; return true;
    case 0xA6FC: *out = 0xA3A1; return true;
    case 0xA6F7: *out = 0xA3AC; return true;
    case 0xA6FA: *out = 0xA3BA; return true;
    case 0xA6FB: *out = 0xA3BB; return true;
    case 0xA6FD: *out = 0xA3BF; return true;
    default: break;
  }
  for (const SymbolPair& pair : SymbolPairTable()) {
    if (pair.page_code == code) {
      *out = pair.gb_code;
      return true;
    }
  }
  return false;
}

uint16_t MapByRules(uint16_t code, PageFileKind kind) {
  const uint8_t lead = LeadByte(code), trail = TrailByte(code);
  if (IsHanziLead(lead) && trail >= 0xA1 && trail <= 0xFE) return code;  // GB2312 hanzi position
  if (code == 0xE946) return code;
  if (code == 0xAAB3) return 0xA3AA;
  if (IsHanziLead(lead) && trail >= 0x21 && trail <= 0x7E) return kBlankCode;

  if (kind != 0 && kind != 5) {
    uint16_t mapped;
    if (MapOtherKinds(code, &mapped)) return mapped;
  } else if (const CodeRow* row = FindCodeRow(Kind05CodeTable(), code)) {
    const uint16_t mapped = row->Apply(code);
    if (mapped != code) return mapped == kDropMark ? mapped : KeepIfGbk(mapped);
  }

  if (lead == 0x9A && trail >= 0xD4 && trail <= 0xF7) return code;

  const CodeRow* row = FindCodeRow(SymbolCodeTable(), code);
  const uint16_t result = row ? row->Apply(code) : code;
  if (row && row->rule == CodeRule::kNumeral) return result;
  const uint8_t rlead = LeadByte(result), rtrail = TrailByte(result);
  if (rlead >= 0xA1 && rlead <= 0xAD && rtrail >= 0xA1 && rtrail <= 0xFE) return result;
  return kBlankCode;
}

// The rules depend on the kind only through "kind 0 or 5"; the mapping runs for every
// character the checks read, so it is looked up in one table per group, built once.
using MapTable = std::array<uint16_t, 0x10000>;
std::unique_ptr<MapTable> BuildTable(PageFileKind kind) {
  auto table = std::make_unique<MapTable>();
  for (uint32_t c = 0; c < 0x10000; ++c) (*table)[c] = MapByRules(static_cast<uint16_t>(c), kind);
  return table;
}

}  // namespace

uint16_t MapCodeToGB(uint16_t code, PageFileKind kind) {
  static const std::unique_ptr<MapTable> short_header_kinds = BuildTable(0);
  static const std::unique_ptr<MapTable> other_kinds = BuildTable(1);
  return (kind == 0 || kind == 5 ? *short_header_kinds : *other_kinds)[code];
}

bool FoldFullWidth(uint16_t* code) {
  const uint16_t c = *code;
  switch (c) {
    case 0xAAB1: *code = '.'; return true;
    case 0xA1A1: *code = ' '; return true;
    case 0xA1AF: *code = '\''; return true;
    case 0xA3AD: *code = '-'; return true;
    case 0xA1A3:
    case 0xA3AC:
      return false;
    case 0xA3A2: *code = 0xA1B1; return false;
    case 0xA3A8: case 0xA3A9: case 0xA3DB: case 0xA3DD: case 0xA3FB: case 0xA3FD:
      return false;
    default: break;
  }
  // Only the full-width ASCII row (trail 0xA1-0xFE) has one-byte forms; other pairs with lead
  // byte 0xA3 would fold to control bytes or lone high bytes, so they stay two bytes.
  const uint8_t trail = TrailByte(c);
  if (LeadByte(c) == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
    *code = static_cast<uint16_t>(trail - 0x80);
    return true;
  }
  return false;
}

CodeText CodeToText(uint16_t code, PageFileKind kind) {
  CodeText text;
  if (!IsTextCode(code)) return text;
  uint16_t mapped = MapCodeToGB(code, kind);
  if (mapped == kDropMark) return text;
  if (FoldFullWidth(&mapped)) {
    text.length = 1;
    text.bytes[0] = static_cast<char>(mapped & 0xFF);
  } else {
    text.length = 2;
    text.bytes[0] = static_cast<char>(LeadByte(mapped));
    text.bytes[1] = static_cast<char>(TrailByte(mapped));
  }
  return text;
}

}  // namespace quorvex

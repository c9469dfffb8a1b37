/*
 * Gives command words a listing name: the rule and box groups first, then the single commands, and
 * hexadecimal text for the rest.
 */
#include "page/page_op.h"

#include <cstdio>

namespace quorvex {

const char* PageOpName(uint16_t op, char* buf, int buf_size) {
  if (IsRuleOp(op)) return "Rule";
  if (IsBoxOp(op)) return "Box";
  switch (op) {
    case 0x8001: return "Baseline";
    case 0x8002: return "FontAndSizes";
    case 0x8003: return "HeaderCell";
    case 0x8004: return "PageEnd";
    case 0x8005: return "DataEnd";
    case 0x800A: return "LineBreak";
    case 0x8015: return "Polyline";
    case 0x8018: return "VerticalOn";
    case 0x8019: return "VerticalOff";
    case 0x801C: return "FontNumber";
    case 0x801E: return "SizePair";
    case 0x8025: return "Rotation";
    case 0x8042: return "FontAndExplicitSize";
    case 0x8070: return "CharWidth";
    case 0x8071: return "CharHeight";
    case 0x8072: return "SkipRegion";
    case 0x8073: return "PrintedPageNumber";
    default: break;
  }
  // A text such as 0x80AB needs 6 characters and the terminator. Only this path writes to buf, so
  // the returned text lasts only until the caller reuses it.
  std::snprintf(buf, static_cast<size_t>(buf_size), "0x%04X", op);
  return buf;
}

}  // namespace quorvex

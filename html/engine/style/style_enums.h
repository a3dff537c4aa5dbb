/*
 * Gives style code one-byte enumerations for CSS keywords and the means to read them from text.
 * Each enumeration declared here is paired with a table of its value names and a TEnumInfo that
 * wraps the table; KeywordToEnum takes a prefix, a keyword and that TEnumInfo and delivers the
 * value. Horizontal alignment goes through HAlignFromText instead. The enumerations are unscoped,
 * so all their values share one namespace and the prefixes keep them apart. A new value has to be
 * added to the enumeration and to its table at the same position.
 */
#pragma once

// The CSS keyword enumerations of the engine. A keyword maps onto the value whose name
// is the enumeration's prefix followed by the keyword without hyphens, compared
// ignoring ASCII case ("inline-block" -> "dsInlineBlock"); look them up with
// TextToEnumValue (html/markup/enum_names.h) and the tables below.

#include "html/markup/css/css_section.h"  // TCSSMedia
#include "html/markup/css/css_selector.h" // TCSSPseudoClass, TSelectorPosition
#include "html/markup/strings/enum_names.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// A keyword without a value here, such as "flex", is not found, and KeywordToEnum then leaves the
// caller's variable as it was. "inherit" is such a keyword for this enumeration, unlike for those
// that have a value for it.
enum TDisplayStyle : uint8_t {
    dsInline,
    dsBlock,
    dsInlineBlock,
    dsNone,
    dsTable,
    dsTableRow,
    dsTableCell,
    dsListItem
};
// The table holds no numbers: a name's position is all that ties it to its value, so the order
// must be that of the enumeration. "dsInlineBlock" stands at index 2, and dsInlineBlock is 2. The
// same holds for the tables below.
inline constexpr const char* DisplayStyleNames[] = {"dsInline", "dsBlock",    "dsInlineBlock",
                                                    "dsNone",   "dsTable",    "dsTableRow",
                                                    "dsTableCell", "dsListItem"};
inline constexpr TEnumInfo DisplayStyleInfo{"TDisplayStyle", DisplayStyleNames};

enum TElementPosition : uint8_t { epStatic, epRelative, epAbsolute, epFixed, epInherit, epRunning };
inline constexpr const char* ElementPositionNames[] = {"epStatic", "epRelative", "epAbsolute",
                                                       "epFixed",  "epInherit",  "epRunning"};
inline constexpr TEnumInfo ElementPositionInfo{"TElementPosition", ElementPositionNames};

// The prefix is the single letter "f": "left" is looked up as "fleft" and matches fLeft.
enum TFloat : uint8_t { fNone, fLeft, fRight, fInherit };
inline constexpr const char* FloatNames[] = {"fNone", "fLeft", "fRight", "fInherit"};
inline constexpr TEnumInfo FloatInfo{"TFloat", FloatNames};

enum TElementOverflow : uint8_t { eoVisible, eoHidden, eoScroll, eoAuto, eoInherit };
inline constexpr const char* ElementOverflowNames[] = {"eoVisible", "eoHidden", "eoScroll", "eoAuto",
                                                       "eoInherit"};
inline constexpr TEnumInfo ElementOverflowInfo{"TElementOverflow", ElementOverflowNames};

// Hyphens are dropped before the comparison, so "pre-wrap" matches wsPreWrap, while "nowrap" has
// none to drop and matches wsNowrap.
enum TWhiteSpace : uint8_t { wsNormal, wsNowrap, wsPre, wsPreLine, wsPreWrap, wsInherit };
inline constexpr const char* WhiteSpaceNames[] = {"wsNormal",  "wsNowrap",  "wsPre",
                                                  "wsPreLine", "wsPreWrap", "wsInherit"};
inline constexpr TEnumInfo WhiteSpaceInfo{"TWhiteSpace", WhiteSpaceNames};

// "baseline" matches vaBaseLine only because case is ignored. "text-top" has a value,
// "text-bottom" has none and is not found.
enum TVAlign : uint8_t { vaBaseLine, vaTop, vaBottom, vaMiddle, vaSub, vaSuper, vaTextTop };
inline constexpr const char* VAlignNames[] = {"vaBaseLine", "vaTop",   "vaBottom", "vaMiddle",
                                              "vaSub",      "vaSuper", "vaTextTop"};
inline constexpr TEnumInfo VAlignInfo{"TVAlign", VAlignNames};

// Read from the first letter of the keyword (HAlignFromText), not by name.
enum THAlign : uint8_t { thInherit, thLeftJustify, thRightJustify, thCenter, thJustify };
// A lookup by prefix would miss two of the usual keywords: "left" and "right" become "thleft" and
// "thright", but the names end in "Justify". That is why the first letter is used; thInherit is
// not among the results of that reading.
inline constexpr const char* HAlignNames[] = {"thInherit", "thLeftJustify", "thRightJustify",
                                              "thCenter", "thJustify"};
inline constexpr TEnumInfo HAlignInfo{"THAlign", HAlignNames};

enum TLineStyle : uint8_t {
    lsNone,
    lsHidden,
    lsSolid,
    lsDotted,
    lsDashed,
    lsDouble,
    lsGroove,
    lsRidge,
    lsInset,
    lsOutset
};
inline constexpr const char* LineStyleNames[] = {"lsNone",   "lsHidden", "lsSolid", "lsDotted",
                                                 "lsDashed", "lsDouble", "lsGroove", "lsRidge",
                                                 "lsInset",  "lsOutset"};
inline constexpr TEnumInfo LineStyleInfo{"TLineStyle", LineStyleNames};

enum TBorderCollapse : uint8_t { bcSeparate, bcCollapse, bcInherit };
inline constexpr const char* BorderCollapseNames[] = {"bcSeparate", "bcCollapse", "bcInherit"};
inline constexpr TEnumInfo BorderCollapseInfo{"TBorderCollapse", BorderCollapseNames};

// The CSS keyword "crosshair" has no hyphen and finds ecCrossHair because case is ignored. Cursors
// outside these five, such as "move", are not found.
enum TElementCursor : uint8_t { ecAuto, ecCrossHair, ecDefault, ecPointer, ecText };
inline constexpr const char* ElementCursorNames[] = {"ecAuto", "ecCrossHair", "ecDefault",
                                                     "ecPointer", "ecText"};
inline constexpr TEnumInfo ElementCursorInfo{"TElementCursor", ElementCursorNames};

enum TElementResize : uint8_t { erNone, erBoth, erHorizontal, erVertical };
inline constexpr const char* ElementResizeNames[] = {"erNone", "erBoth", "erHorizontal", "erVertical"};
inline constexpr TEnumInfo ElementResizeInfo{"TElementResize", ElementResizeNames};

// The filled disc is the keyword "disk"; "disc" is not recognised.
enum TListStyleType : uint8_t { lstCircle, lstNone, lstDisk, lstSquare };
inline constexpr const char* ListStyleTypeNames[] = {"lstCircle", "lstNone", "lstDisk", "lstSquare"};
inline constexpr TEnumInfo ListStyleTypeInfo{"TListStyleType", ListStyleTypeNames};

// Shares the prefix "br" with TCSSBoxReflect further down. As both are unscoped, a name used in
// one cannot be used in the other; a plain brNone here would not compile.
enum TBackgroundRepeat : uint8_t { brRepeat, brRepeatX, brRepeatY, brNoRepeat, brInherit };
inline constexpr const char* BackgroundRepeatNames[] = {"brRepeat", "brRepeatX", "brRepeatY",
                                                        "brNoRepeat", "brInherit"};
inline constexpr TEnumInfo BackgroundRepeatInfo{"TBackgroundRepeat", BackgroundRepeatNames};

enum TBackgroundAttachment : uint8_t { baScroll, baFixed, baInherit };
inline constexpr const char* BackgroundAttachmentNames[] = {"baScroll", "baFixed", "baInherit"};
inline constexpr TEnumInfo BackgroundAttachmentInfo{"TBackgroundAttachment",
                                                    BackgroundAttachmentNames};

// The keywords are the full box names: "padding-box" gives boPaddingBox, which is also the value
// of a zeroed field.
enum TBackgroundOrigin : uint8_t { boPaddingBox, boBorderBox, boContentBox };
inline constexpr const char* BackgroundOriginNames[] = {"boPaddingBox", "boBorderBox",
                                                        "boContentBox"};
inline constexpr TEnumInfo BackgroundOriginInfo{"TBackgroundOrigin", BackgroundOriginNames};

// Set from the keywords "cover" and "contain".
enum TBackgroundSize : uint8_t { bsAuto, bsSize, bsCover, bsContain };
inline constexpr const char* BackgroundSizeNames[] = {"bsAuto", "bsSize", "bsCover", "bsContain"};
inline constexpr TEnumInfo BackgroundSizeInfo{"TBackgroundSize", BackgroundSizeNames};

// The side a linear gradient starts from.
enum TGradientStart : uint8_t { gsTop, gsLeft, gsRight, gsBottom };
inline constexpr const char* GradientStartNames[] = {"gsTop", "gsLeft", "gsRight", "gsBottom"};
inline constexpr TEnumInfo GradientStartInfo{"TGradientStart", GradientStartNames};

// "rtl" becomes "cdrtl" and matches cdRTL, again because case is ignored.
enum TCSSDirection : uint8_t { cdLTR, cdRTL, cdInherit };
inline constexpr const char* CSSDirectionNames[] = {"cdLTR", "cdRTL", "cdInherit"};
inline constexpr TEnumInfo CSSDirectionInfo{"TCSSDirection", CSSDirectionNames};

enum TCSSPageBreak : uint8_t { pbAuto, pbAlways, pbAvoid, pbLeft, pbRight, pbInherit };
inline constexpr const char* CSSPageBreakNames[] = {"pbAuto", "pbAlways", "pbAvoid",
                                                    "pbLeft", "pbRight",  "pbInherit"};
inline constexpr TEnumInfo CSSPageBreakInfo{"TCSSPageBreak", CSSPageBreakNames};

// False and true come first, so dgFalse is 0 and dgTrue is 1, while dgAuto is 2 and would also
// count as true in a plain boolean test.
enum TCSSDraggable : uint8_t { dgFalse, dgTrue, dgAuto };
inline constexpr const char* CSSDraggableNames[] = {"dgFalse", "dgTrue", "dgAuto"};
inline constexpr TEnumInfo CSSDraggableInfo{"TCSSDraggable", CSSDraggableNames};

// With the prefix "br" only the table passed tells this enumeration from TBackgroundRepeat: "left"
// is found through CSSBoxReflectInfo and not through BackgroundRepeatInfo.
enum TCSSBoxReflect : uint8_t { brNone, brBelow, brAbove, brLeft, brRight };
inline constexpr const char* CSSBoxReflectNames[] = {"brNone", "brBelow", "brAbove", "brLeft",
                                                     "brRight"};
inline constexpr TEnumInfo CSSBoxReflectInfo{"TCSSBoxReflect", CSSBoxReflectNames};

// These are transform function names without their arguments. Of the single-axis forms only those
// of translate have values; "rotateX" or "scaleY" would not be found.
enum TTransformType : uint8_t {
    ttNone,
    ttTranslate,
    ttTranslateX,
    ttTranslateY,
    ttTranslateZ,
    ttTranslate3d,
    ttRotate,
    ttSkew,
    ttScale,
    ttMatrix
};
inline constexpr const char* TransformTypeNames[] = {
    "ttNone",        "ttTranslate", "ttTranslateX", "ttTranslateY", "ttTranslateZ",
    "ttTranslate3d", "ttRotate",    "ttSkew",       "ttScale",      "ttMatrix"};
inline constexpr TEnumInfo TransformTypeInfo{"TTransformType", TransformTypeNames};

// Page orientation of paged output; coDefault is only an argument ("as the page rule says").
enum TCSSOrientation : uint8_t { coPortrait, coLandscape, coDefault };
// coDefault has its place in the table like the others, so a lookup of "default" finds it too;
// code that reads a page rule's keyword has to allow for that.
inline constexpr const char* CSSOrientationNames[] = {"coPortrait", "coLandscape", "coDefault"};
inline constexpr TEnumInfo CSSOrientationInfo{"TCSSOrientation", CSSOrientationNames};

// TSelectorPosition itself is declared in css_selector.h and only its name table is here, so a
// value added or moved there needs the same change in this list.
inline constexpr const char* SelectorPositionNames[] = {"spDescendant", "spChild", "spSibling",
                                                        "spAllSiblings"};
inline constexpr TEnumInfo SelectorPositionInfo{"TSelectorPosition", SelectorPositionNames};

// Looks up prefix + keyword (hyphens removed, ASCII case ignored); value is written only
// for a known keyword. KeywordToEnum("ds", u"inline-block", DisplayStyleInfo, d).
template <class E>
bool KeywordToEnum(const char* prefix, QStringView keyword, const TEnumInfo& info, E& value)
{
    // Nothing in the signature ties E to info: the caller must pass the table that belongs to
    // value's type, along with its prefix. For "top" with "gs" and GradientStartInfo the name
    // sought is "gstop", which gives gsTop. The result tells whether the keyword was known, so a
    // caller can keep a default by setting value beforehand.
    return TextToEnumValue(prefix, keyword, info, value);
}

// text-align and the align attribute: by the first letter, ignoring case: "c" centre,
// "j" justify, "r" right, anything else (and empty text) left.
THAlign HAlignFromText(QStringView text);

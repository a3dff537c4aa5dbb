#pragma once

#include "html/markup/xml/xml_node.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TDataSet;
class TField;

// Turns a blob field into the text a report stores for it.
using TBlobEncodeFunction = std::function<QString(const TField&)>;

// The word a FIELD's type attribute gives for the field's type.
QString DatapacketTypeWord(const TField& Field);

// The value text of a field at the data set's current record; empty text writes no
// attribute. Blob fields go through BlobEncoder and give nothing without one.
QString DatapacketValueText(const TField& Field, const TBlobEncodeFunction& BlobEncoder);

// The reports' data packet of a data set: a FIELD per field (hidden ones too), then an R
// per record from the current one on, at most Limit of them when Limit is positive. The
// data set is left where the conversion stopped; its controls are disabled meanwhile and
// enabled again on every way out. A failing read raises and nothing of the tree remains.
std::unique_ptr<THtXMLNode> ConvertDatasetToDatapacket(TDataSet& Dataset, int32_t Limit,
                                                       const TBlobEncodeFunction& BlobEncoder);

// A picture in a blob field as the text of a 32-bit bitmap file, one character per byte:
// the picture drawn at (0, 0) on a cleared 32-bit bitmap of its size, every alpha 255.
// Bytes that are no picture raise Exception.
QString BlobToBitmapString(const TField& Field);

// The same conversion as the adapters', with blob columns always as the Base64 text of
// their picture (BlobToBitmapString), for charts.
std::unique_ptr<THtXMLNode> DatasetToDatapacket(TDataSet& Dataset, int32_t Limit);

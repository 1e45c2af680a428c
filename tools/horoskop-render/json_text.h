// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's JSON text: written through RapidJSON, with numbers in the toolkit's form
// (what QJsonDocument writes), so that the lines keep their bytes whichever writer made them.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string_view>

namespace render {

// The shortest text that reads back as the same double: a whole number of magnitude below
// 2^53 in plain digits ("-0" too is "0"), any other the shorter of the plain and the exponent
// form ("27.9", "1e-05", "1e+16"; the plain one when both are as long); "null" for infinity
// and NaN, which JSON cannot hold.
struct NumberText {
    char text[32];
    std::size_t size;
    std::string_view view() const { return {text, size}; }
};
NumberText ShortestNumberText(double value);

// A compact JSON text, written in order: keys come as the caller gives them.
class JsonWriter {
  public:
    JsonWriter& key(std::string_view name) {
        return then(writer_.Key(name.data(), rapidjson::SizeType(name.size())));
    }
    JsonWriter& number(double value);
    JsonWriter& integer(long long value) { return then(writer_.Int64(value)); }
    JsonWriter& boolean(bool value) { return then(writer_.Bool(value)); }
    JsonWriter& text(const QString& value);
    JsonWriter& text(std::string_view utf8) {
        return then(writer_.String(utf8.data(), rapidjson::SizeType(utf8.size())));
    }
    JsonWriter& startObject() { return then(writer_.StartObject()); }
    JsonWriter& endObject() { return then(writer_.EndObject()); }
    JsonWriter& startArray() { return then(writer_.StartArray()); }
    JsonWriter& endArray() { return then(writer_.EndArray()); }
    // The text written so far, with a line feed when asked.
    QByteArray result(bool lineFeed = false) const;

  private:
    // RapidJSON's writer says whether the value completes the text; the caller's order decides.
    JsonWriter& then(bool /*complete*/) { return *this; }

    rapidjson::StringBuffer buffer_{nullptr, 4096};  // a chart's line without growing
    rapidjson::Writer<rapidjson::StringBuffer> writer_{buffer_};
};

}  // namespace render

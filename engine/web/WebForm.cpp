/*
 * Converts form fields to and from a URL-encoded body. Encode escapes names and values separately,
 * so a "&" or "=" inside them cannot be taken for a separator; Decode splits on the raw separators
 * first and unescapes afterwards for the same reason.
 */
#include "engine/web/WebForm.h"

namespace {
bool KeptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

void AppendEncoded(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeptAsIs(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high four bits come first: "&" is 0x26 and becomes "%26". The unsigned copy keeps
      // bytes above 127 from giving a negative index.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> DecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two characters must follow the "%": "%41" passes and gives "A", while "%4" is refused.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

std::string WebForm::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    AppendEncoded(out, name);
    out += '=';
    AppendEncoded(out, value);
  }
  return out;
}

std::optional<WebForm> WebForm::Decode(std::string_view body) {
  WebForm form;
  // Without this return, an empty body would decode to one field with an empty name.
  if (body.empty()) return form;
  size_t start = 0;
  // The bound is inclusive, so "a=1&" yields a second, empty field. After the last field, start is
  // size + 1 and the loop ends.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view field = body.substr(start, end - start);
    // Only the first "=" splits, so "a=b=c" has the value "b=c".
    const size_t equals = field.find('=');
    auto name = DecodeComponent(field.substr(0, equals));
    auto value = DecodeComponent(equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1));
    if (!name || !value) return std::nullopt;
    form.AddField(std::move(*name), std::move(*value));
    start = end + 1;
  }
  return form;
}

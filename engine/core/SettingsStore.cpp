/*
 * Keeps settings in memory and mirrors them to one text file. The store belongs to the calling
 * thread: lookups go through Find and new values through Put, which marks the store dirty only on
 * a real change. Open feeds each record of the file to Put and then clears the mark, so loading
 * alone causes no write. Save encodes the whole store and swaps the new file in by a rename. Open
 * and Close both save pending changes before the store is emptied.
 */
#include "engine/core/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

// The file: a header line, one record a line, then an end line. A record is a type tag
// ("i", "f" or "s"), a tab, the escaped key, a tab and the escaped value; escapes are \\,
// \n, \r and \t. Every line ends with a line feed, so a cut-off file shows as a last line
// without one, or as a missing end line.
static constexpr std::string_view kHeader = "hedgerow-settings 1";
static constexpr std::string_view kEnd = "end";
static constexpr uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

using SettingValue = std::variant<int, float, std::string>;

struct SettingEntry {
  std::string key;
  SettingValue value;
};

// The list keeps the order of the file and the index finds a key without a scan. Both hold the
// same keys, so an insert or erase must touch both. The index can store list iterators because
// they stay valid while other entries come and go.
struct SettingsPeerState {
  std::filesystem::path file;
  bool hasFile = false;
  bool dirty = false;
  std::list<SettingEntry> entries;
  std::map<std::string, std::list<SettingEntry>::iterator, std::less<>> index;
};

// One store a thread, so no lock is needed, and a file opened on one thread is not seen from
// another.
static thread_local SettingsPeerState store;

static void Warn(const std::string& what) {
  Log::Warning("[SettingsStore] " + store.file.string() + ": " + what);
}

static const SettingValue* Find(std::string_view key) {
  const auto found = store.index.find(key);
  return found == store.index.end() ? nullptr : &found->second->value;
}

// Variants of different types compare unequal, so int 1 set over float 1 is a change, and the
// entry keeps its place in the order. A key that occurs twice in a file passes here twice, and the
// later value wins.
static void Put(std::string_view key, SettingValue value) {
  const auto found = store.index.find(key);
  if (found == store.index.end()) {
    store.entries.push_back({std::string(key), std::move(value)});
    store.index.emplace(std::string(key), std::prev(store.entries.end()));
    store.dirty = true;
  } else if (found->second->value != value) {
    found->second->value = std::move(value);
    store.dirty = true;
  }
}

// Works in one pass, so a backslash it adds is not escaped again. Once tabs and line feeds inside
// keys and values are escaped, the raw ones in a saved file can only be separators.
static void Escape(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
}

// Undoes Escape. An unknown escape, or a backslash with nothing after it, gives nullopt, which
// makes the whole record bad.
static std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

static std::string Encode() {
  std::string text(kHeader);
  text += '\n';
  for (const SettingEntry& entry : store.entries) {
    std::string value;
    if (const int* i = std::get_if<int>(&entry.value)) {
      text += "i\t";
      value = NumberText::Int(*i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
      text += "f\t";
      value = NumberText::Shortest(*f);
    } else {
      text += "s\t";
      value = std::get<std::string>(entry.value);
    }
    Escape(text, entry.key);
    text += '\t';
    Escape(text, value);
    text += '\n';
  }
  text += kEnd;
  text += '\n';
  return text;
}

// For i, tab, vol, tab, 7 the second tab is at index 5, so the key is the 3 characters from index
// 2 and the value starts at index 6. Put is called only after key, value and number have been
// read, so a bad record changes nothing in the store.
static bool DecodeRecord(std::string_view line) {
  if (line.size() < 2 || line[1] != '\t') return false;
  const size_t keyEnd = line.find('\t', 2);
  if (keyEnd == std::string_view::npos) return false;
  const std::optional<std::string> key = Unescape(line.substr(2, keyEnd - 2));
  const std::optional<std::string> value = Unescape(line.substr(keyEnd + 1));
  if (!key || !value) return false;
  if (line[0] == 's') {
    Put(*key, *value);
    return true;
  }
  if (line[0] == 'i') {
    const std::optional<int32_t> number = NumberText::ParseInt(*value);
    if (number) Put(*key, *number);
    return number.has_value();
  }
  if (line[0] == 'f') {
    const std::optional<float> number = NumberText::ParseFloat(*value);
    if (number) Put(*key, *number);
    return number.has_value();
  }
  return false;
}

enum class Decoded { whole, partly, refused };

// A bad record is skipped and the rest are read; a file saved with CRLF line ends (an
// editor's or a copy tool's doing) reads like one with LF, since a record's own CRs are
// escaped.
static Decoded Decode(std::string_view text) {
  // Only text that ends in a line feed becomes a line. A record whose value 100 was cut off after
  // the 1 is therefore dropped, not read as 1.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', start)) {
    std::string_view line = text.substr(start, at - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = at + 1;
  }
  // Checked before any record is stored, so a refused file leaves the store empty. A file of no
  // bytes has no lines and is refused too.
  if (lines.empty() || lines[0] != kHeader) return Decoded::refused;
  int badRecords = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    // A record has a tab as its second character, so it cannot be taken for the end line. Whatever
    // follows the end line is ignored.
    if (lines[i] == kEnd) return badRecords == 0 ? Decoded::whole : Decoded::partly;
    if (!DecodeRecord(lines[i])) {
      Warn("bad record on line " + NumberText::Int(static_cast<int64_t>(i + 1)) + " skipped");
      ++badRecords;
    }
  }
  Warn("the file is cut short; read as far as it goes");
  return Decoded::partly;
}

// The file's bytes, or why they cannot be had.
struct FileText {
  std::optional<std::string> text;
  std::string problem;
};

static FileText ReadFile(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return {std::nullopt, "cannot be read: " + error.message()};
  if (size > kMaxFileBytes) return {std::nullopt, "larger than 16 MiB"};
  std::FILE* handle = std::fopen(file.c_str(), "rb");
  if (!handle) return {std::nullopt, std::string("cannot be opened: ") + std::strerror(errno)};
  // One byte more than measured shows a file that grew meanwhile.
  std::string text(static_cast<size_t>(size) + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), handle));
  // The spare byte makes a short count the normal case, so only ferror tells a failure from the
  // end of the file, and it must be asked before fclose.
  const bool failed = std::ferror(handle) != 0;
  std::fclose(handle);
  if (failed) return {std::nullopt, "read failed"};
  if (text.size() > kMaxFileBytes) return {std::nullopt, "larger than 16 MiB"};
  return {std::move(text), {}};
}

// write may take only part of the bytes, or be interrupted by a signal before it takes any. If 4
// of 10 bytes are taken, the next call offers the other 6.
static bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The rename changes an entry in the folder, and syncing the folder makes that entry last through
// a power cut. Failure is ignored because the file has been replaced by then. An empty folder
// means a bare file name, hence the current directory.
static void SyncFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// A crash at any point leaves either the old file or the new one whole, never a mix.
static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  // The temporary file sits beside the real one because a rename replaces its target in one step
  // only within one file system.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    Warn(std::string("cannot write ") + temporary.filename().string() + ": " + std::strerror(errno));
    return false;
  }
  // The bytes must reach the disk before the rename; otherwise a crash could leave the real name
  // on a file whose contents were never written.
  const bool written = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
  // Kept because close may change errno; close runs after a failed write too, to free the
  // descriptor.
  const int writeError = errno;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed) {
    Warn(std::string("writing failed: ") + std::strerror(written ? errno : writeError));
    std::filesystem::remove(temporary, error);
    return false;
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    Warn("cannot replace the file: " + error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  SyncFolder(file.parent_path());
  return true;
}

// A file that cannot be read at all is moved aside before anything can be saved in its
// place, so that nothing of it is lost. When it cannot be moved, the store keeps to memory.
static void KeepAside(const std::filesystem::path& file, std::string_view why) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    Warn(std::string(why) + "; nothing read");
    return;
  }
  std::filesystem::path aside = file;
  aside += ".bad";
  std::filesystem::rename(file, aside, error);
  if (error) {
    Warn(std::string(why) + " and it cannot be kept aside (" + error.message() + "); nothing will be saved");
    // Makes Save return before it touches the disk, so the unread file stays as it is.
    store.hasFile = false;
    return;
  }
  Warn(std::string(why) + "; kept aside as " + aside.filename().string());
}

bool SettingsStore::Open(const std::filesystem::path& file) {
  // Must come first: it saves the previous store while the old path is still set.
  Close();
  store.file = file;
  store.hasFile = true;
  std::error_code error;
  const bool exists = std::filesystem::exists(file, error);
  // A missing file is no error, so a first start returns true with an empty store.
  bool whole = !error;
  if (exists) {
    const FileText read = ReadFile(file);
    const Decoded decoded = read.text ? Decode(*read.text) : Decoded::refused;
    if (decoded == Decoded::refused) KeepAside(file, read.text ? "not a settings file" : read.problem);
    whole = decoded == Decoded::whole;
  } else if (error) {
    Warn("cannot be reached: " + error.message());
  }
  // Put marked the store dirty for the records it read; without this the next Close would rewrite
  // an unchanged file.
  store.dirty = false;
  return whole;
}

void SettingsStore::Close() {
  SaveIfDirty();
  store = SettingsPeerState{};
}

bool SettingsStore::HasKey(std::string_view key) { return Find(key) != nullptr; }

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
  const SettingValue* value = Find(key);
  // get_if gives null when the key holds another type, so a float 2.5 read as an int gives the
  // default and is not converted.
  const int* i = value ? std::get_if<int>(value) : nullptr;
  return i ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
  const SettingValue* value = Find(key);
  const float* f = value ? std::get_if<float>(value) : nullptr;
  return f ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  const SettingValue* value = Find(key);
  const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) {
  // NaN is unequal to itself, so once stored it would look like a change to Put each time it was
  // set.
  if (!std::isfinite(value)) {
    Log::Warning("[SettingsStore] refused a value that is not a finite number for " +
                 std::string(key));
    return;
  }
  Put(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
  const auto found = store.index.find(key);
  if (found == store.index.end()) return;
  // The entry goes first, while found still holds the iterator to it.
  store.entries.erase(found->second);
  store.index.erase(found);
  store.dirty = true;
}

void SettingsStore::DeleteAll() {
  store.dirty = store.dirty || !store.entries.empty();
  store.entries.clear();
  store.index.clear();
}

bool SettingsStore::Save() {
  if (!store.hasFile) return false;
  const std::string text = Encode();
  // A file that Open would refuse is not written; the one on disk stays.
  if (text.size() > kMaxFileBytes) {
    Warn("the store is larger than 16 MiB; not saved");
    return false;
  }
  // After a failure the store stays dirty, so a later SaveIfDirty tries again.
  if (!WriteAtomically(store.file, text)) return false;
  store.dirty = false;
  return true;
}

bool SettingsStore::SaveIfDirty() {
  if (!store.dirty) return store.hasFile;
  return Save();
}

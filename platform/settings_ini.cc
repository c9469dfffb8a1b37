/*
 * Keeps settings in memory between two contacts with an INI file. Opening copies each key of the
 * file into values_ as text, while writes and removals collect in pending_ without touching the
 * file. Reads look in pending_ first and then in values_, so a caller sees its own changes at
 * once. Flush() opens the file again, applies what is pending, and only after a successful sync
 * moves it into values_. Nothing flushes on destruction, so changes without a Flush() go with the
 * object.
 */
#include "platform/settings_ini.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <charconv>

namespace quorvex {

namespace {
QString QKey(std::string_view section, std::string_view key) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + QLatin1Char('/') +
         QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Must give the same form as QSettings::allKeys(), "section/key", because values_ is filled from
// those keys and searched with this one.
std::string FlatKey(std::string_view section, std::string_view key) {
  return std::string(section) + "/" + std::string(key);
}

// Decoding turns a malformed sequence into U+FFFD, so encoding again gives other bytes: a lone
// 0xFF comes back as EF BF BD and the comparison fails.
bool IsUtf8(std::string_view bytes) {
  QByteArray in(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QString::fromUtf8(in).toUtf8() == in;
}
}  // namespace

IniSettingsStore::IniSettingsStore(std::string ini_path) : path_(std::move(ini_path)) {
  // This QSettings object only reads: it is never written to, so it never syncs over the file.
  QSettings settings(QString::fromLocal8Bit(path_.c_str()), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) {
    readable_ = false;
    return;
  }
  for (const QString& k : settings.allKeys()) {
    QVariant v = settings.value(k);
    std::string value;
    // Flush() stores text that is not UTF-8 as a byte array, and QSettings hands it back as one,
    // so its bytes are copied without any decoding.
    if (v.typeId() == QMetaType::QByteArray) {
      QByteArray b = v.toByteArray();
      value.assign(b.constData(), static_cast<size_t>(b.size()));
    } else if (v.typeId() == QMetaType::QStringList) {
      // An unquoted value with commas reads as a list; it was one text.
      value = v.toStringList().join(QLatin1Char(',')).toUtf8().toStdString();
    } else {
      value = v.toString().toUtf8().toStdString();
    }
    values_[k.toUtf8().toStdString()] = std::move(value);
  }
}

std::unique_ptr<IniSettingsStore> IniSettingsStore::ForUser(const std::string& organisation,
                                                           const std::string& application) {
  QSettings locate(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(organisation.c_str()),
                   QString::fromUtf8(application.c_str()));
  return std::make_unique<IniSettingsStore>(std::string(QFile::encodeName(locate.fileName()).constData()));
}

// A pending removal answers nullopt here even while values_ still holds the old text. A pending
// integer is turned into text, so ReadString() after a WriteInt() of 5 gives "5".
std::optional<std::string> IniSettingsStore::ReadRaw(std::string_view section, std::string_view key) const {
  auto p = pending_.find(Key(std::string(section), std::string(key)));
  if (p != pending_.end()) {
    if (const auto* i = std::get_if<int32_t>(&p->second)) return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&p->second)) return *s;
    return std::nullopt;
  }
  auto v = values_.find(FlatKey(section, key));
  if (v == values_.end()) return std::nullopt;
  return v->second;
}

std::optional<int32_t> IniSettingsStore::ReadInt(std::string_view section, std::string_view key) const {
  std::optional<std::string> raw = ReadRaw(section, key);
  if (!raw) return std::nullopt;
  std::string_view text = *raw;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be one int32_t: " 42 " gives 42, while "42px", "+5", an empty text
  // and "2147483648" give nullopt.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::string> IniSettingsStore::ReadString(std::string_view section, std::string_view key) const {
  return ReadRaw(section, key);
}

void IniSettingsStore::WriteInt(std::string_view section, std::string_view key, int32_t value) {
  pending_[Key(std::string(section), std::string(key))] = value;
}

void IniSettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  pending_[Key(std::string(section), std::string(key))] = std::string(value);
}

void IniSettingsStore::Remove(std::string_view section, std::string_view key) {
  pending_[Key(std::string(section), std::string(key))] = Removed{};
}

Status IniSettingsStore::Flush() {
  if (pending_.empty()) return Status::Ok();
  if (!readable_) {
    return Status::Error("settings file " + path_ + " could not be read at start; it was left as it was");
  }
  QSettings settings(QString::fromLocal8Bit(path_.c_str()), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) {
    return Status::Error("cannot read settings file " + path_ + " before writing it");
  }
  // Only the pending keys are set or removed; the file's other entries stay as this fresh read
  // found them.
  for (const auto& [k, v] : pending_) {
    QString qkey = QKey(k.first, k.second);
    if (const auto* i = std::get_if<int32_t>(&v)) {
      settings.setValue(qkey, *i);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      // Text that is not UTF-8 (bytes of a foreign file name) is kept byte for byte.
      if (IsUtf8(*s)) {
        settings.setValue(qkey, QString::fromUtf8(s->data(), static_cast<qsizetype>(s->size())));
      } else {
        settings.setValue(qkey, QByteArray(s->data(), static_cast<qsizetype>(s->size())));
      }
    } else {
      settings.remove(qkey);
    }
  }
  // Writing now, and not in the destructor of settings, lets the status below report a failed
  // write. On failure pending_ is kept, so reads still see the changes and a later Flush() tries
  // them again.
  settings.sync();
  if (settings.status() != QSettings::NoError) return Status::Error("cannot write settings file " + path_);
  for (const auto& [k, v] : pending_) {
    std::string flat = FlatKey(k.first, k.second);
    if (const auto* i = std::get_if<int32_t>(&v)) {
      values_[flat] = std::to_string(*i);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      values_[flat] = *s;
    } else {
      values_.erase(flat);
    }
  }
  pending_.clear();
  return Status::Ok();
}

}  // namespace quorvex

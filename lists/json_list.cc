/*
 * Streams a JSON document to the list file piece by piece instead of building it in memory.
 * StartJsonList writes the head and opens the areas array, each area is then begun, fed line by
 * line and ended, and FinishJsonList closes the array and adds the totals. An entry is held back
 * in the shared JsonList until a line that doesn't continue it, or the end of the area, shows that
 * its description is complete. Brackets and commas between the pieces are written by hand, so the
 * calls must come in that order.
 */
#include "lists/json_list.h"

#include <nlohmann/json.hpp>

#include "config/keywords.h"
#include "config/settings.h"
#include "host/dos_name.h"
#include "host/host.h"
#include "util/strings.h"

namespace {

using Json = nlohmann::ordered_json;

/// The list is written in this run.
bool IsOpen(const ListRun& list_run) {
  // The null test must come first. The other functions dereference json_list unchecked, so the
  // public ones call this before anything else.
  return list_run.json_list != nullptr && list_run.json_list->list.open;
}

bool WriteText(ListRun& list_run, const std::string& text, RunError* error) {
  JsonList& json = *list_run.json_list;
  if (list_run.host.Write(json.list.file, text)) return true;
  return Fail(error, exit_code::kOutputList,
              "Couldn't write to " + json.list.name);
}

/// A value as JSON text. Bytes that are no UTF-8 (a mailbox text that was
/// not what its character set says) become U+FFFD rather than ending the
/// run.
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Utf8(JsonList& json, const std::string& text) {
  return json.to_utf8.Convert(text);
}

std::string IsoTime(const host::LocalDateTime& t) {
  return ZeroPad(t.year, 4) + "-" + ZeroPad(t.month, 2) + "-" +
         ZeroPad(t.day, 2) + "T" + ZeroPad(t.hour, 2) + ":" +
         ZeroPad(t.minute, 2) + ":" + ZeroPad(t.second, 2);
}

/// The counts as the members that close an area or the document.
std::string CountMembers(const ListCounts& counts) {
  // Gives a bare fragment without braces or a leading comma. The callers put "],\r\n" before it
  // and "}" after it.
  return "\"files\":" + NumberText(counts.files) +
         ",\"new\":" + NumberText(counts.new_files) +
         ",\"offline\":" + NumberText(counts.offline) +
         ",\"bytes\":" + NumberText(counts.bytes);
}

/// The waiting entry, now that its continuation lines are known.
bool FlushEntry(ListRun& list_run, RunError* error) {
  JsonList& json = *list_run.json_list;
  if (!json.pending) return true;
  // Cleared before the write, so a second flush without a new entry writes nothing.
  json.pending = false;
  const ListedEntry& e = json.entry;
  Json object;
  object["name"] = Utf8(json, e.name);
  // Both branches are wrapped in Json because the conditional operator needs a common type for a
  // number and null.
  object["size"] = e.present ? Json(e.size) : Json(nullptr);
  object["date"] = e.present ? Json(IsoTime(e.date)) : Json(nullptr);
  object["new"] = e.present && e.is_new;
  object["offline"] = !e.present;
  Json description = Json::array();
  for (const std::string& line : json.description) {
    description.push_back(Utf8(json, line));
  }
  object["description"] = std::move(description);
  // The separator goes before an entry, not after it, so the last one leaves no trailing comma.
  std::string text = json.any_entry ? ",\r\n" : "\r\n";
  json.any_entry = true;
  return WriteText(list_run, text + Dump(object), error);
}

}  // namespace

bool StartJsonList(ListRun& list_run, const SettingsBlock& global,
                   RunError* error) {
  if (!IsOpen(list_run)) return true;
  JsonList& json = *list_run.json_list;
  std::string err;
  // Without a converter the bytes pass as they are; those that are no
  // UTF-8 then show as U+FFFD.
  json.to_utf8.Open(TextCharset(global), Charset::kUtf8, &err);
  return WriteText(list_run,
                   "{\"system\":" + Dump(Utf8(json, global.SYSTEMNAME)) +
                       ",\"sysop\":" + Dump(Utf8(json, global.SYSOPNAME)) +
                       ",\"time\":" + Dump(IsoTime(list_run.host.Now())) +
                       ",\"areas\":[",
                   error);
}

bool BeginJsonListArea(ListRun& list_run, const SettingsBlock& area,
                       RunError* error) {
  if (!IsOpen(list_run) || !area.FLADDTOFL) return true;
  JsonList& json = *list_run.json_list;
  json.area_open = true;
  // Restarts for each area, while any_area lasts for the whole document.
  json.any_entry = false;
  json.area_counts = ListCounts{};
  std::string text = json.any_area ? ",\r\n" : "\r\n";
  json.any_area = true;
  return WriteText(list_run,
                   text + "{\"name\":" + Dump(Utf8(json, area.AREANAME)) +
                       ",\"directory\":" +
                       Dump(Utf8(json, host::RemoveBackslash(area.AREADIR))) +
                       ",\"entries\":[",
                   error);
}

bool JsonListLine(ListRun& list_run, const SettingsBlock& area,
                  const std::string& line, const ListedEntry* entry,
                  RunError* error) {
  if (!IsOpen(list_run) || !list_run.json_list->area_open) return true;
  JsonList& json = *list_run.json_list;
  if (entry == nullptr) {
    // Once another kind of line has flushed the entry, pending is false and later continuation
    // lines are dropped.
    if (json.pending && IsContinuationLine(line, area.LONGNAMES)) {
      json.description.push_back(TrimChar(line, ' '));
      return true;
    }
    return FlushEntry(list_run, error);
  }
  // The held entry must be written before the new one overwrites it.
  if (!FlushEntry(list_run, error)) return false;
  json.pending = true;
  json.entry = *entry;
  json.description.clear();
  // An empty text is skipped so that the array becomes [] and not [""].
  if (!entry->description.empty()) {
    json.description.push_back(entry->description);
  }
  // Counted on arrival, not when flushed. A present, new entry of 500 bytes adds 1 to files, 1 to
  // new, 0 to offline and 500 to bytes, in both the area and the total.
  for (ListCounts* counts : {&json.area_counts, &json.total_counts}) {
    counts->files += entry->present ? 1 : 0;
    counts->new_files += entry->present && entry->is_new ? 1 : 0;
    counts->offline += entry->present ? 0 : 1;
    counts->bytes += static_cast<std::int64_t>(entry->size);
  }
  return true;
}

bool EndJsonListArea(ListRun& list_run, const SettingsBlock&, RunError* error) {
  if (!IsOpen(list_run) || !list_run.json_list->area_open) return true;
  JsonList& json = *list_run.json_list;
  // No further line comes to push out the last entry, so it is written here, before the "]" that
  // closes the entries.
  if (!FlushEntry(list_run, error)) return false;
  json.area_open = false;
  return WriteText(list_run, "],\r\n" + CountMembers(json.area_counts) + "}",
                   error);
}

bool FinishJsonList(ListRun& list_run, RunError* error) {
  if (!IsOpen(list_run)) return true;
  JsonList& json = *list_run.json_list;
  // Closes only the areas array and the document, so an open area must have been ended first.
  return WriteText(list_run,
                   "],\r\n" + CountMembers(json.total_counts) + "}\r\n", error);
}

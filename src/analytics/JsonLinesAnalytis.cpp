/*
 * Formats events and screen changes as JSON objects and appends each as one line to the file given
 * at construction. Both calls end in Append, which holds the only failure handling.
 */
#include "analytics/JsonLinesAnalytis.h"

#include <fstream>

#include "data/json/Json.h"
#include "log/Log.h"

namespace blocks::analytics {

namespace {

json::Json ToJsonValue(const AnalyticValue& value) {
    // The generic lambda passes the held type on, so numbers and flags stay JSON numbers and
    // booleans, not text.
    return std::visit([](const auto& held) { return json::Json(held); }, value);
}

}  // namespace

std::string JsonLinesAnalytis::EventLine(const std::string& name, const std::vector<AnalyticParameter>& parameters) {
    json::Json values = json::Json::object();
    // A repeated parameter name keeps its last value.
    for (const auto& parameter : parameters) values[parameter.Name] = ToJsonValue(parameter.Value);
    json::Json line = {{"event", name}, {"parameters", std::move(values)}};
    return json::Dump(line);
}

void JsonLinesAnalytis::LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) {
    Append(EventLine(name, parameters));
}

void JsonLinesAnalytis::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    json::Json line = {{"screen", screenName}, {"class", screenClass}};
    Append(json::Dump(line));
}

void JsonLinesAnalytis::Append(const std::string& line) {
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushing before the test brings buffered write errors into the stream state; a failed open
    // shows there too.
    out.flush();
    if (out || _failureLogged) return;
    _failureLogged = true;
    log::Error("Analytics events cannot be written to {}", _file.string());
}

}  // namespace blocks::analytics

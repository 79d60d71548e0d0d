/*
 * Parses requests out of a growing byte buffer with a small state machine. Advance runs the step
 * of the current stage: ReadHead waits for the blank line, ParseHead checks the head and picks the
 * body stage, the body is taken by its length or chunk by chunk, and Finish cuts the used bytes
 * off the buffer. _offset marks how far the buffer has been read, so between calls the caller may
 * only append to it. After Complete the caller takes the request and resets the reader; after
 * Refused it must stop.
 */
#include "server/HttpRequestReader.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace blocks::server {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

// The value 0 to 15 of a hex digit in either case, or -1, which Decode uses to recognise a
// malformed sequence.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX sequences become their byte; a malformed one stays as it is.
std::string Decode(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text, so a "%4" at the end is copied as it stands. "%41"
        // gives 4 * 16 + 1 = 65, the letter A.
        if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            // A plus sign means a space in a query but is an ordinary character in a path. One
            // written as %2B took the branch above and stays a plus.
            decoded += plusIsSpace && c == '+' ? ' ' : c;
        }
    }
    return decoded;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Changes ASCII letters only, whatever the locale, so bytes above 127 pass through unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The characters HTTP allows in a method or header name. Space, tab and colon are not among them.
bool TokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// True when the comma-separated list holds `token`, case aside.
bool ListHas(std::string_view list, std::string_view token) {
    // `token` must be in lower case, since only the list's side is lowered. In the last item
    // `comma` is npos, and substr then takes all that is left.
    while (!list.empty()) {
        auto comma = list.find(',');
        if (Lower(Trim(list.substr(0, comma))) == token) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

HttpRequestReader::Progress HttpRequestReader::Advance(std::string& input) {
    // Unread bytes mean a request has begun; the server changes from its idle timeout to its
    // request timeout on this.
    if (_offset < input.size()) _started = true;
    switch (_stage) {
        case Stage::Head: return ReadHead(input);
        case Stage::Body:
            // The body is copied in one piece once it has all arrived. Until then nothing moves,
            // and the next call makes the same test again.
            if (input.size() - _offset < _bodyLeft) return Progress::NeedMore;
            _request.body.assign(input, _offset, _bodyLeft);
            _offset += _bodyLeft;
            return Finish(input);
        case Stage::Done: return Progress::Complete;
        default: return ReadChunks(input);
    }
}

// Connections do not outlive a refusal, because it is no longer known where a next request would
// begin.
HttpRequestReader::Progress HttpRequestReader::Refuse(int status) {
    _refusal = status;
    _keepAlive = false;
    return Progress::Refused;
}

HttpRequestReader::Progress HttpRequestReader::ReadHead(std::string& input) {
    // Blank lines before a request are allowed and skipped.
    while (input.starts_with(kLineEnd)) {
        input.erase(0, kLineEnd.size());
        // The erased bytes may have been counted already: after a lone "\r" the offset is 1, and
        // when "\n" follows it goes back to 0.
        _offset = _offset >= kLineEnd.size() ? _offset - kLineEnd.size() : 0;
    }
    // Only the bytes that came since the last look, plus the few that may start the blank line.
    auto from = _offset >= kHeadEnd.size() ? _offset - (kHeadEnd.size() - 1) : 0;
    if (!_requestLineSeen) {
        auto lineEnd = input.find(kLineEnd, from > 0 ? from - 1 : 0);
        _requestLineSeen = lineEnd != std::string::npos;
        // An endless request line is stopped before the head is complete. With the default limits
        // that is beyond 8192 + 32 = 8224 bytes, the 32 leaving room for method, spaces and
        // version; ParseHead checks the target's exact size.
        if ((_requestLineSeen ? lineEnd : input.size()) > _limits.maxTargetBytes + 32) return Refuse(414);
    }
    // If 100 bytes were seen and end in "\r\n\r", the search starts at 97 and finds the blank line
    // when the last "\n" comes.
    auto end = input.find(kHeadEnd, from);
    if (end == std::string::npos) {
        _offset = input.size();
        return input.size() > _limits.maxHeadBytes ? Refuse(400) : Progress::NeedMore;
    }
    if (end + kHeadEnd.size() > _limits.maxHeadBytes) return Refuse(400);
    // The view keeps the line end of the last header line but not the blank line, so ParseHead
    // finds a line end for every line it cuts off.
    if (!ParseHead(std::string_view(input).substr(0, end + kLineEnd.size()))) return Progress::Refused;
    _offset = end + kHeadEnd.size();
    // ParseHead leaves the stage at Head when no body follows. Otherwise Advance goes straight on,
    // since body bytes may have come along with the head.
    if (_stage == Stage::Head) return Finish(input);
    return Advance(input);
}

bool HttpRequestReader::ParseHead(std::string_view head) {
    auto lineEnd = head.find(kLineEnd);
    auto line = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd + kLineEnd.size());
    auto firstSpace = line.find(' ');
    auto lastSpace = line.rfind(' ');
    // Refuse stores the status, and the comma operator then makes the result false. Equal
    // positions mean a single space, so the method, target or version is missing.
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return Refuse(400), false;
    auto method = line.substr(0, firstSpace);
    auto target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    auto version = line.substr(lastSpace + 1);
    if (method.empty() || !std::all_of(method.begin(), method.end(), TokenChar)) return Refuse(400), false;
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return Refuse(400), false;
    if (target.size() > _limits.maxTargetBytes) return Refuse(414), false;
    if (!ParseTarget(target)) return Refuse(400), false;
    _request.method = std::string(method);
    // The default of the version; a Connection header below may change it.
    _keepAlive = version == "HTTP/1.1";

    std::optional<size_t> contentLength;
    bool chunked = false;
    while (!head.empty()) {
        lineEnd = head.find(kLineEnd);
        line = head.substr(0, lineEnd);
        head.remove_prefix(lineEnd + kLineEnd.size());
        auto colon = line.find(':');
        // No folded lines and no space before the colon: both are ways to smuggle a header.
        if (colon == std::string_view::npos || colon == 0 ||
            !std::all_of(line.begin(), line.begin() + static_cast<long>(colon), TokenChar))
            return Refuse(400), false;
        auto name = Lower(line.substr(0, colon));
        auto value = Trim(line.substr(colon + 1));
        if (name == "content-length") {
            size_t length = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value must be digits that fit a size_t: "12a", "+5" and an overflowing
            // number are refused. A repeated header passes only with the same number.
            if (value.empty() || error != std::errc{} || end != value.data() + value.size() ||
                (contentLength && *contentLength != length))
                return Refuse(400), false;
            contentLength = length;
        } else if (name == "transfer-encoding") {
            if (Lower(value) != "chunked") return Refuse(400), false;
            chunked = true;
        } else if (name == "connection") {
            if (ListHas(value, "close")) _keepAlive = false;
            if (ListHas(value, "keep-alive")) _keepAlive = true;
        } else if (name == "expect") {
            if (Lower(value) != "100-continue") return Refuse(400), false;
            _continueWanted = true;
        }
        _request.headers.emplace_back(std::move(name), std::string(value));
    }
    // Two ways of giving the length could disagree on where the body ends, so having both is
    // refused.
    if (chunked && contentLength) return Refuse(400), false;
    // Refused from the head alone, before the body is waited for.
    if (contentLength && *contentLength > _limits.maxBodyBytes) return Refuse(413), false;
    if (chunked) {
        _stage = Stage::ChunkSize;
    } else if (contentLength && *contentLength > 0) {
        _stage = Stage::Body;
        _bodyLeft = *contentLength;
    } else {
        // Without a body the client has nothing to hold back, so no "100 Continue" is due.
        _continueWanted = false;
    }
    return true;
}

bool HttpRequestReader::ParseTarget(std::string_view target) {
    if (!target.starts_with('/')) return false;
    auto question = target.find('?');
    // The target is split before it is decoded, so an encoded "?", "&" or "=" stays part of its
    // name or value. "/a?b=1&c" gives the path "/a" and the pairs b = "1" and c = "".
    _request.path = Decode(target.substr(0, question), false);
    if (question == std::string_view::npos) return true;
    auto query = target.substr(question + 1);
    while (!query.empty()) {
        auto amp = query.find('&');
        auto pair = query.substr(0, amp);
        if (!pair.empty()) {
            auto equals = pair.find('=');
            _request.query.emplace_back(Decode(pair.substr(0, equals), true),
                                        equals == std::string_view::npos ? "" : Decode(pair.substr(equals + 1), true));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return true;
}

// Each stage moves _offset only when its piece is complete, so NeedMore leaves the reader at the
// start of that piece and the next call takes it up again.
HttpRequestReader::Progress HttpRequestReader::ReadChunks(std::string& input) {
    for (;;) {
        std::string_view rest = std::string_view(input).substr(_offset);
        switch (_stage) {
            case Stage::ChunkSize:
            case Stage::Trailer: {
                auto lineEnd = rest.find(kLineEnd);
                if (lineEnd == std::string_view::npos) {
                    // Bounds how long a size or trailer line may grow without an end.
                    return rest.size() > 1024 ? Refuse(400) : Progress::NeedMore;
                }
                auto line = rest.substr(0, lineEnd);
                _offset += lineEnd + kLineEnd.size();
                if (_stage == Stage::Trailer) {
                    // An empty line ends the trailers; the ones before it are dropped and do not
                    // reach the request's headers.
                    if (line.empty()) return Finish(input);
                    continue;
                }
                // Extensions after a semicolon are ignored: "1A;x=y" is a chunk of 26 bytes. A
                // "0x" prefix is refused, because parsing stops at the x.
                auto size = line.substr(0, line.find(';'));
                size_t length = 0;
                auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), length, 16);
                if (size.empty() || error != std::errc{} || end != size.data() + size.size()) return Refuse(400);
                // The limit holds for the sum of the chunks. With 4096 allowed and 4000 read, 96
                // more pass and 97 are refused; the min keeps the unsigned subtraction from
                // wrapping.
                if (length > _limits.maxBodyBytes - std::min(_limits.maxBodyBytes, _request.body.size()))
                    return Refuse(413);
                _bodyLeft = length;
                _stage = length == 0 ? Stage::Trailer : Stage::ChunkData;
                break;
            }
            case Stage::ChunkData: {
                if (rest.size() < _bodyLeft) return Progress::NeedMore;
                _request.body.append(rest.substr(0, _bodyLeft));
                _offset += _bodyLeft;
                _stage = Stage::ChunkDataEnd;
                break;
            }
            case Stage::ChunkDataEnd: {
                if (rest.size() < kLineEnd.size()) return Progress::NeedMore;
                if (!rest.starts_with(kLineEnd)) return Refuse(400);
                _offset += kLineEnd.size();
                _stage = Stage::ChunkSize;
                break;
            }
            default: return Refuse(400);
        }
    }
}

HttpRequestReader::Progress HttpRequestReader::Finish(std::string& input) {
    // Bytes after the request stay at the front of the buffer, where the next request is read from
    // offset 0.
    input.erase(0, _offset);
    _offset = 0;
    _stage = Stage::Done;
    _continueWanted = false;
    return Progress::Complete;
}

// Moves the request out, so it can be taken once; KeepAlive has to be asked before Reset, which
// puts it back to true.
HttpRequest HttpRequestReader::Take() { return std::move(_request); }

void HttpRequestReader::Reset() {
    // Everything but the limits returns to its initial value. The caller's buffer is left alone.
    auto limits = _limits;
    *this = HttpRequestReader(limits);
}

bool HttpRequestReader::TakeContinueWanted() { return std::exchange(_continueWanted, false); }

}  // namespace blocks::server

// Requests read from the bytes as they come: whole, a byte at a time, pipelined, chunked,
// and the malformed or oversized ones refused with their status.
#include "server/HttpRequestReader.h"

#include <gtest/gtest.h>

namespace blocks::server {
namespace {

// When refusal is not 0 only the status is compared, so such cases leave path and body empty.
struct Case {
    const char* what;
    std::string bytes;
    int refusal;  // 0: read whole
    std::string path, body;
};

// GoogleTest calls this to print the parameter, so a failure shows the case's description.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// Chunk sizes are hexadecimal: "3" and "2;x=y" give "hel" and "lo", with the extension and the
// trailer "T: 1" left out of the body. In the oversized case FFF is 4095 and 10 is 16, 4111 in
// all, and the refusal must come from the size line, as the last chunk's data is never sent. The
// 5000 length is likewise refused without a body byte.
const std::vector<Case> kCases{
    {"a plain request", "GET /healthz HTTP/1.1\r\nHost: s\r\n\r\n", 0, "/healthz", ""},
    {"a body by length", "POST /v1/players HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 0, "/v1/players", "hello"},
    {"a chunked body", "POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n2;x=y\r\nlo\r\n0\r\nT: 1\r\n\r\n",
     0, "/p", "hello"},
    {"a percent-encoded path", "GET /v1/leaderboards/demo%5Fboard?span=day HTTP/1.1\r\n\r\n", 0,
     "/v1/leaderboards/demo_board", ""},
    {"HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", 0, "/", ""},
    {"both length and chunked", "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400, "", ""},
    {"two different lengths", "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400, "", ""},
    {"a length that is not a number", "POST / HTTP/1.1\r\nContent-Length: -3\r\n\r\n", 400, "", ""},
    {"a body over the cap", "POST / HTTP/1.1\r\nContent-Length: 5000\r\n\r\n", 413, "", ""},
    {"chunks over the cap", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nFFF\r\n" + std::string(4095, 'x') +
     "\r\n10\r\n", 413, "", ""},
    {"another transfer coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 400, "", ""},
    {"a folded header", "GET / HTTP/1.1\r\nX-A: 1\r\n  folded\r\n\r\n", 400, "", ""},
    {"a space before the colon", "GET / HTTP/1.1\r\nHost : s\r\n\r\n", 400, "", ""},
    {"no version", "GET /\r\n\r\n", 400, "", ""},
    {"another protocol", "GET / SPDY/3\r\n\r\n", 400, "", ""},
    {"a target without its slash", "GET healthz HTTP/1.1\r\n\r\n", 400, "", ""},
    {"a target too long", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414, "", ""},
    {"a head too large", "GET / HTTP/1.1\r\nX-Pad: " + std::string(17000, 'p') + "\r\n\r\n", 400, "", ""},
};

class HttpRequestReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(HttpRequestReaderTest, ReadsWholeOrByteByByteAlike) {
    const auto& c = GetParam();
    for (bool byteByByte : {false, true}) {
        HttpRequestReader reader(RequestLimits{});
        std::string input;
        auto progress = HttpRequestReader::Progress::NeedMore;
        // Feeding stops once the reader leaves NeedMore, so a refusal may come before all the
        // bytes are given. With the whole-input step the loop runs once.
        for (size_t i = 0; i < c.bytes.size() && progress == HttpRequestReader::Progress::NeedMore;) {
            auto step = byteByByte ? 1 : c.bytes.size();
            input.append(c.bytes, i, step);
            i += step;
            progress = reader.Advance(input);
        }
        if (c.refusal) {
            EXPECT_EQ(progress, HttpRequestReader::Progress::Refused) << byteByByte;
            EXPECT_EQ(reader.RefusalStatus(), c.refusal) << byteByByte;
            // A refused request has nothing to take, so the checks on its content are skipped.
            continue;
        }
        ASSERT_EQ(progress, HttpRequestReader::Progress::Complete) << byteByByte;
        auto request = reader.Take();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.body, c.body);
        // Advance removes what it has read from `input`; bytes left here would be taken for the
        // start of a next request.
        EXPECT_TRUE(input.empty());
    }
}

// Test names may not hold spaces or punctuation, so only letters and digits are kept: "HTTP/1.0"
// becomes "HTTP10". Descriptions must still differ after that, as names within a suite have to be
// unique.
INSTANTIATE_TEST_SUITE_P(Requests, HttpRequestReaderTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

TEST(HttpRequestReaderPipelineTest, PipelinedRequestsComeOneAtATimeWithTheirQueryAndConnection) {
    HttpRequestReader reader(RequestLimits{});
    std::string input =
        "GET /a?span=week&from=3&name=a+b%21&flag HTTP/1.1\r\nConnection: keep-alive\r\n\r\n"
        "PUT /b HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\nExpect: 100-continue\r\n\r\n";
    // Both requests are in `input`, yet Advance stops after the first and leaves the second there
    // for the next round.
    ASSERT_EQ(reader.Advance(input), HttpRequestReader::Progress::Complete);
    EXPECT_TRUE(reader.KeepAlive());
    auto first = reader.Take();
    EXPECT_EQ(*first.Param("span"), "week");
    // In a query value "+" stands for a space and %21 for "!", so a+b%21 reads as "a b!".
    EXPECT_EQ(*first.Param("name"), "a b!");
    // A parameter without "=" is present with an empty value, while an absent one gives a null
    // pointer, so callers must test the pointer before using it.
    EXPECT_EQ(*first.Param("flag"), "");
    EXPECT_EQ(first.Param("count"), nullptr);

    // Reset readies the reader for the next request; the unread bytes stay in the caller's
    // `input`.
    reader.Reset();
    EXPECT_EQ(reader.Advance(input), HttpRequestReader::Progress::NeedMore) << "the body is not there yet";
    // Reading the wish for an interim answer clears it, so a server that asks after each Advance
    // sends 100 Continue once per request.
    EXPECT_TRUE(reader.TakeContinueWanted());
    EXPECT_FALSE(reader.TakeContinueWanted()) << "asked once";
    input += "ok";
    ASSERT_EQ(reader.Advance(input), HttpRequestReader::Progress::Complete);
    EXPECT_FALSE(reader.KeepAlive());
    auto second = reader.Take();
    EXPECT_EQ(second.method, "PUT");
    EXPECT_EQ(second.body, "ok");
    // Header names match whatever their case: the request spelled it Content-Length.
    EXPECT_EQ(*second.Header("content-length"), "2");
}

}  // namespace
}  // namespace blocks::server

/*
 * Checks three parts of crash reporting: the checkpoint text that carries a day's report count
 * from one run to the next, the multipart body a report is posted as, and the handing over of file
 * descriptors in a socket message. No report leaves the machine, since the one test that calls
 * Send aims it at a listener on the loopback address and expects no connection there. The encoding
 * and descriptor tests work on values built in memory, so a change in format shows up as a plain
 * difference of strings or descriptor states.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "ostrel/common/crash_reporter/report_sender.h"
#include "platform/base/files.h"
#include "platform/net/form_post.h"
#include "platform/os/linux/crash/crash_request.h"

namespace ostrel::crash_reporter {
namespace {

// A checkpoint is taken whole or not at all: the count "-1" also throws away the good date before
// it, and both read as 0. Line ends may be "\r\n", and the last one may be absent.
TEST(ReportSenderTest, ReadsOnlyWholeCheckpoints) {
  const struct {
    std::string_view text;
    int date, count;
  } cases[] = {
      {"GBP1\n20261229\n5\n", 20261229, 5},
      {"GBP1\r\n20261229\r\n5", 20261229, 5},
      {"", 0, 0},
      {"20261229\n5\n", 0, 0},
      {"GBP2\n20261229\n5\n", 0, 0},
      {"GBP1\n20261229\n-1\n", 0, 0},
      {"GBP1\n2026x\n1\n", 0, 0},
  };
  for (const auto& [text, date, count] : cases) {
    const ReportSender::Checkpoint checkpoint = ReportSender::ParseCheckpoint(text);
    EXPECT_EQ(checkpoint.date, date) << text;
    EXPECT_EQ(checkpoint.count, count) << text;
  }
  EXPECT_EQ(ReportSender::FormatCheckpoint({20261229, 7}), "GBP1\n20261229\n7\n");
}

// The day's limit holds across runs, and no request is made once it is reached.
TEST(ReportSenderTest, ThrottlesWithoutARequestOnceTheDayIsFull) {
  // Non-blocking, so that the accept at the end fails at once when nobody has connected. A
  // blocking socket would hang the test exactly when it should pass.
  const base::ScopedFd server(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
  // Port 0 lets the kernel pick a free one, which getsockname reads back for the URL.
  sockaddr_in address = {.sin_family = AF_INET, .sin_port = 0};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(server.get(), reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(server.get(), 4), 0);
  ASSERT_EQ(getsockname(server.get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  const auto folder = base::CreateTemporaryDirectory("halvek-test-");
  ASSERT_TRUE(folder);
  const std::filesystem::path checkpoint = *folder / "crash_checkpoint.txt";
  base::WriteFileAtomically(*folder / "dump.dmp", "MDMP");
  // The stored count equals the sender's limit of 128, so today is full before the first Send.
  base::WriteFileAtomically(checkpoint,
                            ReportSender::FormatCheckpoint({ReportSender::Today(), 128}));
  ReportSender sender(checkpoint, 128);
  std::string id = "unchanged";
  EXPECT_EQ(sender.Send(url, {{"prod", "Lumeth"}}, *folder / "dump.dmp", id),
            ReportSender::Result::kThrottled);
  EXPECT_EQ(id, "unchanged");
  // The kernel completes connections into the listen queue by itself, so even an attempt nobody
  // answered would be waiting here.
  EXPECT_LT(accept(server.get(), nullptr, nullptr), 0);
  base::RemoveTree(*folder);
}

TEST(FormPostTest, EncodesFieldsThenTheFileAndRefusesNamesThatBreakTheFormat) {
  net::FormPost post{.file_field = "upload_file_minidump", .file = "/tmp/a.dmp"};
  post.fields = {{"prod", "Lumeth"}, {"ver", "4.4.9"}};
  EXPECT_EQ(net::EncodeFormPost(post, "MDMP", "B"),
            "--B\r\nContent-Disposition: form-data; name=\"prod\"\r\n\r\nLumeth\r\n"
            "--B\r\nContent-Disposition: form-data; name=\"ver\"\r\n\r\n4.4.9\r\n"
            "--B\r\nContent-Disposition: form-data; name=\"upload_file_minidump\"; "
            "filename=\"/tmp/a.dmp\"\r\nContent-Type: application/octet-stream\r\n\r\nMDMP\r\n"
            "--B--\r\n");
  // The length 3 keeps the zero byte inside the string; built from the bare literal it would end
  // after "a".
  for (const std::string& name :
       {std::string("a\"b"), std::string("a\rb"), std::string("a\0b", 3)}) {
    post.fields = {{name, "value"}};
    EXPECT_FALSE(net::EncodeFormPost(post, "MDMP", "B")) << name;
  }
}

}  // namespace
}  // namespace ostrel::crash_reporter

// A failed receive leaves its control buffer as an earlier message left it, and the descriptors
// named there may belong to somebody else by now.
TEST(CrashRequestTest, TakesDescriptorsOnlyFromAMessageThatArrived) {
  const base::ScopedFd file(open("/dev/null", O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(file);
  const int fd = file.get();
  const auto is_open = [](int descriptor) { return fcntl(descriptor, F_GETFD) != -1; };

  // As a crashing process sends it.
  os::crash::DescriptorControl control;
  msghdr message = {};
  // A second descriptor for the same file, so that it can be given away and closed while `file`
  // keeps its own.
  const int copy = dup(fd);
  os::crash::AttachDescriptor(message, control, copy);

  // -1 is what a failed recvmsg returns. Nothing may be taken then, and nothing closed.
  EXPECT_TRUE(os::crash::TakeAncillary(message, -1).descriptors.empty());
  EXPECT_TRUE(is_open(copy));
  {
    // The result owns what it took, so the end of this block closes `copy`.
    const os::crash::Ancillary taken = os::crash::TakeAncillary(message, 1);
    ASSERT_EQ(taken.descriptors.size(), 1u);
    EXPECT_EQ(taken.descriptors[0].get(), copy);
    EXPECT_FALSE(taken.sender);
  }
  EXPECT_FALSE(is_open(copy));
  EXPECT_TRUE(is_open(fd));
}

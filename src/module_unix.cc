#include <nan.h>
#include <poll.h>

#include <cstdint>
#include <memory>

namespace {

constexpr size_t kChunkSize = INT32_MAX;

// Bounds how long a full socket keeps one of libuv's few threads from other work.
constexpr int kWaitMilliseconds = 50;

// One transfer, from the call to its callback.
struct async_sendfile_t {
  uv_fs_t request;
  uv_work_t wait;
  int64_t offset = 0;
  int32_t out_fd;
  int32_t in_fd;
  Nan::Callback callback;
  Nan::AsyncResource resource{"Trandle:sendfile"};
};

template <typename Request>
async_sendfile_t* TransferOf(Request* request) {
  return static_cast<async_sendfile_t*>(request->data);
}

void uv_callback(uv_fs_t* request);

void advance(async_sendfile_t* transfer) {
  uv_fs_sendfile(uv_default_loop(), &transfer->request, transfer->out_fd, transfer->in_fd,
                 transfer->offset, kChunkSize, uv_callback);
}

// Node's sockets do not block. The loop cannot do the waiting: it may already watch the descriptor.
void AdvanceWhenWritable(async_sendfile_t* transfer) {
  uv_queue_work(
      uv_default_loop(), &transfer->wait,
      [](uv_work_t* wait) {
        pollfd output = {TransferOf(wait)->out_fd, POLLOUT, 0};
        poll(&output, 1, kWaitMilliseconds);
      },
      [](uv_work_t* wait, int) { advance(TransferOf(wait)); });
}

void Finish(std::unique_ptr<async_sendfile_t> transfer, int32_t error) {
  Nan::HandleScope scope;
  v8::Local<v8::Value> code = Nan::New(error);
  transfer->callback.Call(error ? 1 : 0, &code, &transfer->resource);
}

void uv_callback(uv_fs_t* request) {
  async_sendfile_t* const transfer = TransferOf(request);
  const ssize_t result = request->result;
  uv_fs_req_cleanup(request);

  // Linux moves less than it is asked to, so only a chunk that moves nothing marks the end.
  if (result > 0) {
    transfer->offset += result;
    advance(transfer);
  } else if (result == UV_EAGAIN) {
    AdvanceWhenWritable(transfer);
  } else {
    Finish(std::unique_ptr<async_sendfile_t>(transfer), result);
  }
}

NAN_METHOD(cf_uv_sendfile) {
  if (!info[2]->IsFunction()) return Nan::ThrowTypeError("callback must be a function");
  int32_t fds[2];
  for (int i = 0; i < 2; ++i) {
    const Nan::Maybe<int32_t> fd = Nan::To<int32_t>(info[i]);
    if (fd.IsNothing()) return;
    fds[i] = fd.FromJust();
  }

  auto* const transfer = new async_sendfile_t;
  transfer->request.data = transfer->wait.data = transfer;
  transfer->in_fd = fds[0];
  transfer->out_fd = fds[1];
  transfer->callback.Reset(info[2].As<v8::Function>());
  advance(transfer);
}

NAN_MODULE_INIT(InitAll) { Nan::SetMethod(target, "sendfile", cf_uv_sendfile); }

}  // namespace

NODE_MODULE(Trandle, InitAll)

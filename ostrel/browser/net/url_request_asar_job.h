#pragma once

#include <memory>

#include "platform/base/lifetime.h"
#include "platform/net/url_request_job.h"

namespace ostrel {

// Serves a "file" URL: an entry of an archive or a plain file, or the requested range of it. The
// files are touched on the file thread only.
class URLRequestAsarJob : public net::URLRequestJob {
 public:
  using URLRequestJob::URLRequestJob;

  void Start() override;
  void Read() override;
  void GetBodyAsFile(FileCallback done) override;

 private:
  class Source;

  template <typename Work, typename Reply>
  void UseSource(Work work, Reply reply);

  std::shared_ptr<Source> source_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel

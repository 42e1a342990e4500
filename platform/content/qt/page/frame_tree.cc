#include "platform/content/qt/page/frame_tree.h"

#include "platform/content/qt/engine.h"

namespace content {
namespace {

int g_last_node_id = 0;

}  // namespace

FrameTree::FrameTree(EnginePage& page) : main_frame_{page, nullptr, ++g_last_node_id} {}

FrameTree::~FrameTree() {
  RemoveChildren(main_frame_);
  Engine::Get().frames_.erase(main_frame_.id);
}

void FrameTree::SetMainFrameId(const std::string& id) {
  // A page that the engine has replaced gets a new one.
  if (!main_frame_.id.empty()) Engine::Get().frames_.erase(main_frame_.id);
  main_frame_.id = id;
  Engine::Get().frames_[id] = &main_frame_;
}

EngineFrame* FrameTree::Find(const std::string& id) const {
  EngineFrame* const frame = Engine::Get().FindFrame(id);
  return frame && &frame->page == &main_frame_.page ? frame : nullptr;
}

void FrameTree::Add(const std::string& id, EngineFrame& parent) {
  if (Engine::Get().FindFrame(id)) return;
  parent.children.emplace_back(new EngineFrame{parent.page, &parent, ++g_last_node_id, id});
  Engine::Get().frames_[id] = parent.children.back().get();
}

void FrameTree::Remove(EngineFrame& frame) {
  RemoveChildren(frame);
  Engine::Get().frames_.erase(frame.id);
  std::erase_if(frame.parent->children, [&](const auto& child) { return child.get() == &frame; });
}

void FrameTree::RemoveChildren(EngineFrame& frame) {
  while (!frame.children.empty()) Remove(*frame.children.back());
}

}  // namespace content

/*
 * Draws a tabbed ImGui window for looking at and changing the running game. Draw runs the helper
 * of the open tab, which rebuilds its widgets from live state on every call, so what stays between
 * calls is small: the selection, the timing ring and the settings editor's buffers. A click in the
 * hierarchy sets the selection, and the panel below reads it in the same pass. Component fields go
 * through EditField, which writes back only when a widget reports an edit. The timing graphs stay
 * empty until RecordFrame has been called.
 */
#include "app/desktop/Inspector.h"

#include <imgui.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/ValueCodec.h"
#include "engine/time/Time.h"
#include "platform/ads/AdSimulationSystem.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"

namespace {
// One field through the codec, so every registered type edits the way content writes it.
void EditField(const FieldInfo& f, void* owner, const std::string& id) {
    void* addr = f.address(owner);
    // Returning before PushID keeps the ID stack balanced when there is nothing to edit.
    if (!addr || !f.type) return;
    const ValueType& t = *f.type;
    ImGui::PushID(id.c_str());
    std::vector<std::string> errors;
    ValueCodec::Context ctx{"inspector", &errors, nullptr, nullptr};
    // Widgets work on a JSON copy of the value; store sends an edited one back through the same
    // codec into the field's own memory.
    Json j = ValueCodec::Write(t, addr);
    auto store = [&](const Json& v) { ValueCodec::Read(t, addr, v, ctx, ""); };
    const char* label = f.name.c_str();
    switch (t.kind) {
        case FieldKind::Bool: {
            bool b = j.is_boolean() && j.get<bool>();
            if (ImGui::Checkbox(label, &b)) store(b);
            break;
        }
        case FieldKind::Int: {
            int i = j.is_number() ? j.get<int>() : 0;
            if (ImGui::InputInt(label, &i)) store(i);
            break;
        }
        case FieldKind::Float: {
            float v = j.is_number() ? j.get<float>() : 0.f;
            if (ImGui::DragFloat(label, &v, 0.05f)) store(v);
            break;
        }
        case FieldKind::Enum: {
            // Enums bypass JSON: getEnum and setEnum work in indices into enumNames. An index
            // outside that list previews as "?", and without a setter the names are listed but
            // picking one changes nothing.
            int current = t.getEnum ? t.getEnum(addr) : 0;
            const char* preview = current >= 0 && current < static_cast<int>(t.enumNames.size())
                                      ? t.enumNames[current].c_str()
                                      : "?";
            if (ImGui::BeginCombo(label, preview)) {
                for (int i = 0; i < static_cast<int>(t.enumNames.size()); ++i) {
                    if (ImGui::Selectable(t.enumNames[i].c_str(), i == current) && t.setEnum)
                        t.setEnum(addr, i);
                }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4: {
            float v[4] = {0, 0, 0, 0};
            // The kind alone sets the component count, and array entries that are missing or not
            // numbers show as 0. For a Vector2, n is 2, so only v[0] and v[1] are drawn and stored
            // back.
            int n = t.kind == FieldKind::Vector2 ? 2 : t.kind == FieldKind::Vector3 ? 3 : 4;
            for (int i = 0; i < n && j.is_array() && i < static_cast<int>(j.size()); ++i)
                v[i] = j[i].is_number() ? j[i].get<float>() : 0.f;
            bool changed = n == 2   ? ImGui::DragFloat2(label, v, 0.05f)
                           : n == 3 ? ImGui::DragFloat3(label, v, 0.05f)
                                    : ImGui::DragFloat4(label, v, 0.05f);
            if (changed) store(Json(std::vector<float>(v, v + n)));
            break;
        }
        default: {
            // Everything else edits as its content JSON; Enter applies, a bad value is refused.
            std::string text = j.dump();
            // InputText edits in place and needs spare room and a terminator, which the zero fill
            // gives. Three characters of JSON get a 512-byte buffer, 400 get 656. Rebuilding it on
            // each call loses no typing, because ImGui keeps its own copy while the box is active.
            std::vector<char> buf(text.begin(), text.end());
            buf.resize(std::max<size_t>(buf.size() + 256, 512), '\0');
            if (ImGui::InputText(label, buf.data(), buf.size(),
                                 ImGuiInputTextFlags_EnterReturnsTrue)) {
                // Exceptions are off here, so text that does not parse comes back as a discarded
                // value; comments in the text are accepted.
                Json v = Json::parse(buf.data(), nullptr, false, true);
                if (!v.is_discarded()) store(v);
            }
            break;
        }
    }
    if (!errors.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", errors.front().c_str());
    ImGui::PopID();
}
}  // namespace

// Writes one slot of a ring shared by the three arrays, so one index means the same frame in each.
// After slot 239, head_ wraps to 0 and the oldest entry is overwritten next, while filled_ stays
// at 240.
void Inspector::RecordFrame(float gameMs, float renderMs, float frameMs) {
    gameMs_[head_] = gameMs;
    renderMs_[head_] = renderMs;
    frameMs_[head_] = frameMs;
    head_ = (head_ + 1) % kHistory;
    filled_ = std::min(filled_ + 1, kHistory);
}

void Inspector::Draw() {
    if (!visible) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460, 620), ImGuiCond_FirstUseEver);
    // Begin returns false while the window is collapsed, yet End must still be called; tabs
    // differ, ending only when they begin. Passing visible lets the window's close button clear
    // it.
    if (!ImGui::Begin("Inspector (F1)", &visible)) {
        ImGui::End();
        return;
    }
    if (ImGui::BeginTabBar("tabs")) {
        if (ImGui::BeginTabItem("Scene")) {
            DrawHierarchy();
            ImGui::Separator();
            DrawSelected();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Time")) {
            DrawTime();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Settings")) {
            DrawSettings();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Analytics")) {
            DrawAnalytics();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Ads")) {
            DrawAds();
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

void Inspector::DrawObject(GameObject& go) {
    const auto& children = go.transform()->children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
    if (!go.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.f));
    // The object's address is the node's ID, so objects with equal names open and close
    // independently.
    bool open = ImGui::TreeNodeEx(static_cast<void*>(&go), flags, "%s", go.name.c_str());
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    // This must run before the children are drawn, since both queries refer to the last item
    // submitted. A click that folds or unfolds the node does not select it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = Ref<GameObject>(&go);
    if (open) {
        for (Transform* c : std::vector<Transform*>(children))
            DrawObject(*c->gameObject());
        ImGui::TreePop();
    }
}

void Inspector::DrawHierarchy() {
    ImGui::BeginChild("hierarchy", ImVec2(0, 220), true);
    for (const auto& scene : Engine::Get().scenes()) {
        if (!scene->isLoaded) continue;
        if (ImGui::TreeNodeEx(scene.get(), ImGuiTreeNodeFlags_DefaultOpen, "%s",
                              scene->name.c_str())) {
            for (GameObject* root : std::vector<GameObject*>(scene->GetRootGameObjects()))
                DrawObject(*root);
            ImGui::TreePop();
        }
    }
    ImGui::EndChild();
}

void Inspector::DrawSelected() {
    GameObject* go = selected_.get();
    if (!go) {
        ImGui::TextDisabled("Select an object above.");
        return;
    }
    bool active = go->activeSelf();
    if (ImGui::Checkbox("##active", &active)) go->SetActive(active);
    ImGui::SameLine();
    ImGui::Text("%s", go->name.c_str());
    Transform* t = go->transform();
    Vector3 p = t->localPosition();
    // DragFloat3 writes three floats starting at p.x, so Vector3 must keep x, y and z next to each
    // other. The edit lands in a copy, which the setter then applies.
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t->SetLocalPosition(p);
    Vector3 s = t->localScale();
    if (ImGui::DragFloat3("scale", &s.x, 0.02f)) t->SetLocalScale(s);
    int n = 0;
    for (const auto& c : go->components()) {
        const TypeInfo* info = &c->type();
        // ImGui hides what follows "##" but counts it in the ID, so two components of one type,
        // say "Door##0" and "Door##1", keep separate headers. The title is reused below to keep
        // their fields and method buttons apart too.
        std::string title =
            (info ? info->name : std::string("(unregistered)")) + "##" + std::to_string(n++);
        if (!ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen) || !info)
            continue;
        bool enabled = c->enabled();
        if (ImGui::Checkbox(("enabled##" + std::to_string(n)).c_str(), &enabled))
            c->SetEnabled(enabled);
        for (const FieldInfo* f : info->AllFields())
            EditField(*f, c.get(), title + f->name);
        // Walks from the concrete type up through its bases, so inherited methods get buttons as
        // well. SameLine keeps them on one row, which the NewLine after the loop ends.
        for (const TypeInfo* ti = info; ti; ti = ti->base) {
            for (const MethodInfo& m : ti->methods) {
                if (ImGui::SmallButton((m.name + "()##" + title).c_str())) m.call(*c);
                ImGui::SameLine();
            }
        }
        ImGui::NewLine();
    }
}

void Inspector::DrawTime() {
    ImGui::SliderFloat("time scale", &Time::timeScale, 0.f, 4.f, "%.2f");
    if (ImGui::Button("pause")) Time::timeScale = 0.f;
    ImGui::SameLine();
    if (ImGui::Button("1x")) Time::timeScale = 1.f;
    ImGui::Text("time %.2f s   frame %d", Time::time, Time::frameCount);
    // With no samples, the mean would divide by zero and the percentile would index an empty list.
    if (filled_ == 0) return;
    auto stats = [&](const std::array<float, kHistory>& a, const char* name) {
        // Unrolls the ring oldest first, as the plot needs. With head_ at 5 and filled_ at 3 it
        // reads slots 2, 3 and 4. Adding kHistory keeps the index from going negative, and a full
        // ring starts at head_, its oldest entry.
        std::vector<float> v;
        for (int i = 0; i < filled_; ++i)
            v.push_back(a[(head_ - filled_ + i + kHistory) % kHistory]);
        std::vector<float> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        float mean = std::accumulate(v.begin(), v.end(), 0.f) / static_cast<float>(v.size());
        // With 240 samples, 240 * 0.99 truncates to index 237, the third slowest frame. Sorting is
        // done on a copy so the plot stays in time order.
        float p99 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * 0.99))];
        ImGui::PlotLines(name, v.data(), static_cast<int>(v.size()), 0, nullptr, 0.f, 40.f,
                         ImVec2(0, 60));
        ImGui::Text("  mean %.2f ms, p99 %.2f ms", mean, p99);
    };
    stats(frameMs_, "frame");
    stats(gameMs_, "game");
    stats(renderMs_, "render");
}

void Inspector::DrawSettings() {
    ImGui::TextWrapped("Store: %s", PlayerPrefs::StorePath().empty()
                                        ? "(memory only)"
                                        : PlayerPrefs::StorePath().c_str());
    if (ImGui::BeginTable("prefs", 4,
                          ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY,
                          ImVec2(0, 340))) {
        ImGui::TableSetupColumn("key");
        ImGui::TableSetupColumn("kind", ImGuiTableColumnFlags_WidthFixed, 48);
        ImGui::TableSetupColumn("value");
        ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 60);
        ImGui::TableHeadersRow();
        for (const PlayerPrefs::Entry& e : PlayerPrefs::Keys()) {
            // Scopes the row by its key, so the repeated "##edit" and "delete" labels do not
            // collide.
            ImGui::PushID(e.key.c_str());
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(e.key.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(std::string(PlayerPrefs::KindName(e.kind)).c_str());
            ImGui::TableNextColumn();
            // editKey_ names the row shown as an input box; Enter clears it whether or not the
            // value was accepted.
            if (editKey_ == e.key) {
                ImGui::SetNextItemWidth(-1);
                if (ImGui::InputText("##edit", editValue_.data(), editValue_.size(),
                                     ImGuiInputTextFlags_EnterReturnsTrue)) {
                    std::string v = editValue_.data();
                    // A value that does not parse as the key's kind is refused; the old one stays.
                    try {
                        // stoi and stof read a leading number, so "12abc" is stored as 12 in an
                        // int key. Text with no number, or one out of range, throws before the
                        // setter is reached.
                        if (e.kind == PlayerPrefs::Kind::Int)
                            PlayerPrefs::SetInt(e.key, std::stoi(v));
                        if (e.kind == PlayerPrefs::Kind::Float)
                            PlayerPrefs::SetFloat(e.key, std::stof(v));
                    } catch (const std::exception&) {
                    }
                    if (e.kind == PlayerPrefs::Kind::String) PlayerPrefs::SetString(e.key, v);
                    editKey_.clear();
                }
            } else {
                ImGui::TextUnformatted(e.value.c_str());
                if (ImGui::IsItemClicked()) {
                    editKey_ = e.key;
                    // copy adds no terminator, so the buffer is zeroed first and at most 255 of
                    // its 256 characters are filled.
                    editValue_.fill('\0');
                    e.value.copy(editValue_.data(), editValue_.size() - 1);
                }
            }
            ImGui::TableNextColumn();
            if (ImGui::SmallButton("delete")) PlayerPrefs::DeleteKey(e.key);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::TextDisabled("Click a value to edit it; Enter applies.");
    ImGui::InputText("key", newKey_.data(), newKey_.size());
    // The item order fixes newKind_ as 0, 1 or 2, which the "set" branch below tests by number.
    ImGui::Combo("kind", &newKind_, "int\0float\0string\0");
    ImGui::InputText("value", newValue_.data(), newValue_.size());
    if (ImGui::Button("set") && newKey_[0]) {
        std::string v = newValue_.data();
        try {
            if (newKind_ == 0) PlayerPrefs::SetInt(newKey_.data(), std::stoi(v));
            if (newKind_ == 1) PlayerPrefs::SetFloat(newKey_.data(), std::stof(v));
        } catch (const std::exception&) {
        }
        if (newKind_ == 2) PlayerPrefs::SetString(newKey_.data(), v);
    }
}

void Inspector::DrawAnalytics() {
    auto path = AnalyticsSdk::Simulated().recordFile();
    ImGui::TextWrapped("Log: %s", path.empty() ? "(memory only)" : path.c_str());
    if (path.empty()) return;
    std::ifstream in(path);
    // The log is read from the start on each draw of this tab, but only its last 60 lines are
    // held: the 61st pushes out the first.
    std::deque<std::string> tail;
    for (std::string line; std::getline(in, line);) {
        tail.push_back(std::move(line));
        if (tail.size() > 60) tail.pop_front();
    }
    ImGui::BeginChild("log", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& l : tail)
        ImGui::TextUnformatted(l.c_str());
    // Called after the last line, this pins the view to the newest entry on each draw.
    ImGui::SetScrollHereY(1.f);
    ImGui::EndChild();
}

void Inspector::DrawAds() {
    // A reference to the system's own policy, so edits take effect there without an apply step.
    AdSimulationPolicy& p = AdSimulationSystem::Instance().policy();
    // The combo index is cast straight to AdViewerAction, so the item order must match the enum's
    // values.
    int viewer = static_cast<int>(p.viewer);
    if (ImGui::Combo("viewer (headless)", &viewer, "watch\0skip\0close early\0"))
        p.viewer = static_cast<AdViewerAction>(viewer);
    ImGui::DragFloat("ad duration", &p.adDuration, 0.1f, 0.f, 60.f, "%.1f s");
    ImGui::Checkbox("pause game during ads", &p.pauseAppDuringAds);
    ImGui::DragFloat("duplicate callbacks", &p.duplicateRate, 0.01f, 0.f, 1.f);
    for (const char* key : {"mediation.interstitial", "mediation.rewarded", "mediation.banner",
                            "direct.interstitial", "direct.rewarded", "direct.appopen"}) {
        // An open node also scopes the IDs of its widgets, so the same labels can repeat under
        // each format.
        if (!ImGui::TreeNode(key)) continue;
        AdFormatPolicy& f = p.Format(key);
        ImGui::SliderFloat("fill rate", &f.fillRate, 0.f, 1.f);
        ImGui::DragFloat("load latency", &f.loadLatency, 0.05f, 0.f, 30.f, "%.2f s");
        ImGui::InputInt("fail next loads", &f.failNextLoads);
        // InputInt has no lower bound, so a step down from 0 is brought back to 0.
        f.failNextLoads = std::max(0, f.failNextLoads);
        ImGui::SliderFloat("show fail rate", &f.showFailRate, 0.f, 1.f);
        ImGui::TreePop();
    }
    ImGui::Text("full-screen ads showing: %d", AdSimulationSystem::Instance().fullScreenCount());
}

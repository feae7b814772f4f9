/*
 * Measures each runner's distance to the finish every frame, turns the distances into places and
 * writes them to the labels. The player and the computer runners are ranked together in one list
 * with the player at index 0, so computer runner i sits at i + 1. The class also fires idle and
 * walk triggers on the computer runners' animators, starting with idle in Awake.
 */
#include "game/race/AIUpdateText.h"

#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

// Counts the strictly smaller distances for each entry, so ties share a place and the next one is
// skipped: 4, 2, 4, 7 gives 2, 1, 2, 4. The input order is kept, which lets callers match places
// to runners by index.
void AIUpdateText::Rank(const std::vector<float>& distances, std::vector<int>& ranks) {
    ranks.resize(distances.size());
    for (size_t i = 0; i < distances.size(); ++i) {
        int closer = 0;
        for (float d : distances)
            closer += d < distances[i];
        ranks[i] = 1 + closer;
    }
}

void AIUpdateText::Awake() {
    Instance = this;
    SetAiIdleStae();
}

void AIUpdateText::Update() {
    GameObject* finish = endPoint.get();
    // Without a finish, the labels and places keep their last values.
    if (!finish) return;
    const Vector3 goal = finish->transform()->position();
    if (GameObject* player = racePlayer.get())
        playerDistance = Vector3::Distance(player->transform()->position(), goal);
    aiDistance.assign(ai.size(), 0.f);
    for (size_t i = 0; i < ai.size(); ++i) {
        if (GameObject* runner = ai[i].get())
            aiDistance[i] = Vector3::Distance(runner->transform()->position(), goal);
    }
    // The list is a member, cleared and refilled, so its storage is reused from frame to frame.
    all_.clear();
    all_.push_back(playerDistance);
    all_.insert(all_.end(), aiDistance.begin(), aiDistance.end());
    Rank(all_, ranks_);
    Show(playerText.get(), ranks_[0]);
    // Stops at the shorter list, so a runner without a label is still ranked but not written.
    for (size_t i = 0; i < ai.size() && i < aiText.size(); ++i)
        Show(aiText[i].get(), ranks_[i + 1]);
}

void AIUpdateText::Show(Text* label, int place) {
    if (!label) return;
    // Room for the longest 32-bit int, 11 characters with its sign, plus the terminator.
    char digits[12];
    const int n = std::snprintf(digits, sizeof digits, "%d", place);
    // Only a changed place is written: the label's string is left alone on a steady frame.
    if (label->text.compare(0, std::string::npos, digits, static_cast<size_t>(n)) != 0)
        label->text.assign(digits, static_cast<size_t>(n));
}

void AIUpdateText::SetAiIdleStae() {
    FireOnAi("Idle");
}

void AIUpdateText::SetAiWalkStae() {
    FireOnAi("Walk");
}

// Empty slots and models without an animator are passed over, so one incomplete runner does not
// stop the rest.
void AIUpdateText::FireOnAi(const char* trigger) {
    for (const Ref<GameObject>& slot : ai) {
        GameObject* runner = slot.get();
        if (!runner) continue;
        // Racer models that only walk have no idle trigger; they stand in their idle state.
        if (auto* anim = runner->GetComponentInChildren<Animator>();
            anim && anim->HasParameter(trigger))
            anim->SetTrigger(trigger);
    }
}

void AIUpdateText::Describe(TypeBuilder<AIUpdateText>& t) {
    t.Field("endPoint", &AIUpdateText::endPoint)
        .Field("racePlayer", &AIUpdateText::racePlayer)
        .Field("ai", &AIUpdateText::ai)
        .Field("playerText", &AIUpdateText::playerText)
        .Field("aiText", &AIUpdateText::aiText)
        .Field("raceinsectMesh", &AIUpdateText::raceinsectMesh)
        .Field("raceinsectCanvas", &AIUpdateText::raceinsectCanvas)
        .Field("playerCamera", &AIUpdateText::playerCamera)
        .Field("stageCamera", &AIUpdateText::stageCamera)
        .Field("playerDistance", &AIUpdateText::playerDistance)
        .Field("aiDistance", &AIUpdateText::aiDistance)
        .Method("SetAiIdleStae", &AIUpdateText::SetAiIdleStae)
        .Method("SetAiWalkStae", &AIUpdateText::SetAiWalkStae);
}

/*
 * Picks the racer's model in Awake and attaches it to the runner in Start. raceInsectCount links
 * the two: Awake derives it from the stored stage, and RacerModel turns it into a list entry for
 * this class and for RaceHurdle. With no models the count is 0, RacerModel gives null and both
 * methods stop early.
 */
#include "game/race/RaceInsect.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/race/AIUpdateText.h"
#include "game/race/RacePlayerControler.h"

namespace {
const Vector3 kRaceInsectLabelOffset{0.5f, 1.25f, 0.f};
}

// With five models, a stored 0 gives 1, 3 stays 3 and 9 gives 5. The early return is needed
// because std::clamp is undefined when the upper bound is below the lower one.
int RaceInsect::RacedForm(int storedStage, int modelCount) {
    if (modelCount <= 0) return 0;
    return std::clamp(storedStage, 1, modelCount);
}

std::string RaceInsect::FormLabel(int form) {
    return "0" + std::to_string(form);
}

void RaceInsect::Awake() {
    Instance = this;
    if (canvasRacePlayer) canvasRacePlayer->SetActive(false);
    raceInsectCount =
        RacedForm(PlayerPrefs::GetInt(kTrackStageKey, 0), static_cast<int>(raceInsects.size()));
    if (Text* label = canvasRacePlayerText.get()) label->text = FormLabel(raceInsectCount);
    GameObject* model = RacerModel();
    if (!model) return;
    model->SetActive(true);
    if (auto* anim = model->GetComponentInChildren<Animator>()) anim->SetTrigger("Walk");
}

void RaceInsect::Start() {
    GameObject* model = RacerModel();
    AIUpdateText* tracker = AIUpdateText::Instance.get();
    // Without a model or tracker nothing is rearranged, and the placeholder mesh is left as it
    // was.
    if (!model || !tracker) return;
    if (GameObject* runner = tracker->racePlayer.get())
        model->transform()->SetParent(runner->transform(), true);
    if (RacePlayerControler* steering = RacePlayerControler::instance.get())
        steering->Child = model->transform();
    if (GameObject* label = tracker->raceinsectCanvas.get()) {
        label->transform()->SetParent(model->transform(), false);
        // Set after the parent, since local rotation and position are relative to it.
        label->transform()->SetLocalRotation(Quaternion::identity());
        label->transform()->SetLocalPosition(kRaceInsectLabelOffset);
    }
    if (GameObject* placeholder = tracker->raceinsectMesh.get()) placeholder->SetActive(false);
}

// The count is a registered field and forms start at 1, so both ends are checked before
// subtracting: form 3 reads entry 2.
GameObject* RaceInsect::RacerModel() const {
    if (raceInsectCount < 1 || raceInsectCount > static_cast<int>(raceInsects.size()))
        return nullptr;
    return raceInsects[static_cast<size_t>(raceInsectCount - 1)].get();
}

void RaceInsect::Describe(TypeBuilder<RaceInsect>& t) {
    t.Field("raceInsects", &RaceInsect::raceInsects)
        .Field("raceSplashPrefeb", &RaceInsect::raceSplashPrefeb)
        .Field("canvasRacePlayer", &RaceInsect::canvasRacePlayer)
        .Field("canvasRacePlayerText", &RaceInsect::canvasRacePlayerText)
        .Field("raceInsectCount", &RaceInsect::raceInsectCount);
}

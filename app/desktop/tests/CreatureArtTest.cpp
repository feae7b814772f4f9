// The creatures' own shapes and the parts that swing while they walk, drawn without a window.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/desktop/FormsSheet.h"
#include "app/desktop/PrimitiveMeshes.h"
#include "app/desktop/ProceduralMotion.h"
#include "app/desktop/tests/DesktopTestEnv.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PartSwing.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

namespace {

glm::vec3 CreatureArtAt(const MeshVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}
glm::vec3 CreatureArtNormal(const MeshVertex& v) {
    return {v.normal[0], v.normal[1], v.normal[2]};
}

// Each creature shape stays inside the box its header gives and reaches the far end it
// promises (a limb hangs a full unit, a hook rises one).
TEST(CreatureShapesTest, EachShapeFillsItsBox) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 min, max;
        int axis;     // the axis the shape runs along
        float reach;  // where along it the shape ends
    };
    const Case cases[] = {
        {PrimitiveMesh::Egg, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 2, 0.5f},
        {PrimitiveMesh::Limb, {-0.5f, -1.f, -0.5f}, {0.5f, 0.f, 0.5f}, 1, -1.f},
        {PrimitiveMesh::Wing, {-0.5f, -0.03f, -1.f}, {0.5f, 0.03f, 0.f}, 2, -1.f},
        {PrimitiveMesh::Dome, {-0.5f, 0.f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1, 0.5f},
        {PrimitiveMesh::Hook, {-0.5f, 0.f, -0.5f}, {0.5f, 1.f, 0.5f}, 1, 1.f},
    };
    constexpr float kSlack = 1e-3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh));
        MeshData m = PrimitiveMeshes::Build(c.mesh);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(CreatureArtNormal(v)), 1.f, 1e-4f);
            lo = glm::min(lo, CreatureArtAt(v));
            hi = glm::max(hi, CreatureArtAt(v));
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(lo[k], c.min[k] - kSlack) << k;
            EXPECT_LE(hi[k], c.max[k] + kSlack) << k;
        }
        EXPECT_NEAR(c.reach > 0.f ? hi[c.axis] : lo[c.axis], c.reach, 0.02f);
    }
}

// Every mesh's triangles wind counter-clockwise seen from outside, as its normals point: a
// renderer that culls back faces keeps the outside.
TEST(CreatureShapesTest, EveryMeshWindsTheWayItsNormalsPoint) {
    for (size_t kind = 0; kind < kPrimitiveMeshCount; ++kind) {
        SCOPED_TRACE(kind);
        MeshData m = PrimitiveMeshes::Build(static_cast<PrimitiveMesh>(kind));
        int against = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(CreatureArtAt(b) - CreatureArtAt(a),
                                              CreatureArtAt(d) - CreatureArtAt(a));
            if (glm::length(face) < 1e-6f) continue;  // a sliver at a pole
            const glm::vec3 n = CreatureArtNormal(a) + CreatureArtNormal(b) + CreatureArtNormal(d);
            if (glm::dot(face, n) < 0.f) ++against;
        }
        EXPECT_EQ(against, 0);
    }
}

TEST(CreatureShapesTest, SwingAnglesFollowTheMotion) {
    PartSwing s;
    s.angle = 20.f;
    s.phase = 0.25f;
    EXPECT_NEAR(s.AngleAt(0.f, true), 20.f, 1e-4f) << "a quarter cycle ahead: at full swing";
    EXPECT_NEAR(s.AngleAt(0.5f, true), -20.f, 1e-4f);
    EXPECT_EQ(s.AngleAt(0.f, false), 0.f) << "legs rest unless walking";
    s.always = true;
    EXPECT_NEAR(s.AngleAt(0.f, false), 20.f, 1e-4f) << "wings beat in every motion";
    EXPECT_EQ(s.AngleAt(NAN, true), 0.f);
    EXPECT_EQ(s.AngleAt(INFINITY, true), 0.f);
    s.rate = 4.f;
    EXPECT_NEAR(s.AngleAt(0.125f, true), s.AngleAt(0.375f, true), 1e-3f) << "four beats a cycle";
}

struct CreaturePoseTest : DesktopTest {
    // A shipped form, shown and walking for a moment.
    GameObject* Form(const char* name, bool walk) {
        GameObject* form = Instantiate(Resources::Load(name));
        EXPECT_NE(form, nullptr) << name;
        if (!form) return nullptr;
        form->SetActive(true);
        if (walk) form->GetComponent<Animator>()->SetTrigger("Walk");
        for (int i = 0; i < 20; ++i)
            Engine::Get().Tick(1.f / 60.f);
        return form;
    }
    static std::vector<Quaternion> Rests(const std::vector<PartSwing*>& parts) {
        std::vector<Quaternion> out;
        for (PartSwing* p : parts)
            out.push_back(p->transform()->localRotation());
        return out;
    }
};

TEST_F(CreaturePoseTest, AWalkingFormStepsWithEveryLegAndPutsEveryPartBack) {
    GameObject* form = Form("Insects/Insect10", /*walk=*/true);
    ASSERT_NE(form, nullptr);
    std::vector<PartSwing*> parts = form->GetComponentsInChildren<PartSwing>();
    ASSERT_FALSE(parts.empty());
    const std::vector<Quaternion> rest = Rests(parts);

    std::vector<ProceduralMotion::PosedPart> posed;
    ProceduralMotion::PoseParts(posed);
    int legsMoved = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& name = parts[i]->gameObject()->name;
        if (name != "LegL" && name != "LegR") continue;
        if (Quaternion::Angle(parts[i]->transform()->localRotation(), rest[i]) > 0.5f) ++legsMoved;
    }
    // Half the legs are at the turn of their stride at any moment only if the gait is broken.
    EXPECT_GE(legsMoved, 4);

    ProceduralMotion::RestoreParts(posed);
    EXPECT_TRUE(posed.empty());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_LT(Quaternion::Angle(parts[i]->transform()->localRotation(), rest[i]), 0.01f)
            << parts[i]->gameObject()->name << " is back on its rest pose";
    }
}

TEST_F(CreaturePoseTest, StandingFormsKeepTheirLegsStillAndPartsWithoutAnAnimatorNeverMove) {
    GameObject* form = Form("Insects/Insect10", /*walk=*/false);
    ASSERT_NE(form, nullptr);
    GameObject* loose = GameObject::Create("LooseWing");
    loose->AddComponent<PartSwing>()->always = true;
    std::vector<ProceduralMotion::PosedPart> posed;
    ProceduralMotion::PoseParts(posed);
    bool wingBeats = false;
    for (const auto& p : posed) {
        const std::string& name = p.part->gameObject()->name;
        EXPECT_NE(name, "LegL");
        EXPECT_NE(name, "LegR");
        EXPECT_NE(p.part, loose->transform());
        wingBeats |= name.rfind("Wing", 0) == 0;
    }
    EXPECT_TRUE(wingBeats) << "a bee's wings beat while it stands";
    ProceduralMotion::RestoreParts(posed);
}

// The shipped forms as the game and the drawing rely on them: fourteen body segments each with
// its shell, the head with its head gear, the detection ring the only particle effect, and legs
// that step in a gait: the two legs of a pair half a cycle apart.
TEST_F(CreaturePoseTest, EveryFormIsBuiltForTheRippleTheHeadGearAndAGait) {
    for (int n = 1; n <= FormsSheet::kForms; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Insects/Insect%02d", n);
        SCOPED_TRACE(name);
        GameObject* form = Instantiate(Resources::Load(name));
        ASSERT_NE(form, nullptr);
        Transform* body = form->transform()->Find("Body");
        ASSERT_NE(body, nullptr);
        for (int k = 0; k < 14; ++k) {
            char seg[24];
            std::snprintf(seg, sizeof seg, "Segment%02d", k);
            Transform* s = body->GetChild(k);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->gameObject()->name, seg);
            EXPECT_NE(s->Find("Shell"), nullptr);
            Transform* l = s->Find("LegL");
            Transform* r = s->Find("LegR");
            EXPECT_EQ(l == nullptr, r == nullptr) << seg << ": legs come in pairs";
            if (!l || !r) continue;
            auto* ls = l->gameObject()->GetComponent<PartSwing>();
            auto* rs = r->gameObject()->GetComponent<PartSwing>();
            ASSERT_TRUE(ls && rs);
            float apart = std::fmod(std::abs(ls->phase - rs->phase), 1.f);
            EXPECT_NEAR(apart, 0.5f, 1e-4f) << seg;
        }
        EXPECT_NE(body->Find("Head/HeadGear"), nullptr);
        EXPECT_EQ(form->GetComponentsInChildren<ParticleSystem>(true).size(), 1u);
        EXPECT_NE(form->transform()->Find("Aura/DetectArea/Ring"), nullptr);
        DestroyImmediate(form);
    }
}

}  // namespace

/*
 * Checks the strip of vertices a line renderer builds for a given viewer position. Both tests call
 * BuildRibbon directly, so no frame has to run and nothing is drawn. The first measures width,
 * facing and texture coordinate at each point, the second covers too few points and points kept in
 * object space.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/LineRenderer.hpp"

#include "tests/support/Headless.hpp"

using engine::LineRenderer;

TEST(LineRenderer, RibbonFacesTheViewerWithTheWidthRunningFromStartToEnd) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* line = engine::GameObject::Create("Beam")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    const glm::vec3 eye(1.0f, 0.0f, -10.0f);
    auto ribbon = line->BuildRibbon(eye);
    ASSERT_EQ(ribbon.size(), 6u);
    // The width runs evenly between the two ends: the middle point gets 0.2 + (0.6 - 0.2) / 2 =
    // 0.4.
    const float widths[] = {0.2f, 0.4f, 0.6f};
    for (int i = 0; i < 3; ++i) {
        // Each point yields two neighbouring vertices, one on either edge, so point 1 owns
        // vertices 2 and 3.
        glm::vec3 across = ribbon[size_t(i * 2 + 1)].position - ribbon[size_t(i * 2)].position;
        EXPECT_NEAR(glm::length(across), widths[i], 1e-5f);
        // Across the line and across the view: the flat side faces the viewer.
        EXPECT_NEAR(across.x, 0.0f, 1e-5f);
        EXPECT_NEAR(across.z, 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(ribbon[size_t(i * 2)].uv.x, float(i) / 2.0f);
    }
}

TEST(LineRenderer, FewerThanTwoPointsDrawNothingAndLocalPointsFollowTheObject) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* line = engine::GameObject::Create("Beam")->AddComponent<LineRenderer>();
    EXPECT_TRUE(line->BuildRibbon({0, 0, -5}).empty());
    line->SetPositionCount(1);
    EXPECT_TRUE(line->BuildRibbon({0, 0, -5}).empty());

    line->SetPositionCount(2);
    line->SetPosition(1, {0, 1, 0});
    line->SetPosition(5, {9, 9, 9});  // out of range: ignored
    line->useWorldSpace = false;
    line->transform()->localPosition = {4, 0, 0};
    auto ribbon = line->BuildRibbon({4, 0.5f, -5});
    ASSERT_EQ(ribbon.size(), 4u);
    // The mean of a pair is the point itself: local (0, 1, 0) moved by (4, 0, 0) gives (4, 1, 0).
    glm::vec3 middle = (ribbon[2].position + ribbon[3].position) * 0.5f;
    EXPECT_NEAR(middle.x, 4.0f, 1e-5f);
    EXPECT_NEAR(middle.y, 1.0f, 1e-5f);
}

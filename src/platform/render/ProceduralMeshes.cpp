/*
 * Builds box, cylinder, sphere and wedge meshes around the origin, and merges placed parts into
 * one mesh. The shape functions work out corners and a rough outward direction, and Shape stores
 * them and settles the winding, so corner order need not be worked out for each face. They leave
 * colours and uvs empty; MeshBuilder fills both in as it bakes each part's placement into its
 * vertices.
 */
#include "platform/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>

namespace lf {

namespace {

// Appends triangles, putting each in the winding that faces `outward`.
class Shape {
  public:
    std::uint32_t Vertex(Vec3 position, Vec3 normal) {
        mesh.positions.push_back(position);
        mesh.normals.push_back(normal);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        const Vec3 n = FaceNormal(mesh.positions[a], mesh.positions[b], mesh.positions[c]);
        // Only the sign matters, so outward need not be a unit vector or exact. A triangle whose
        // normal is (0,0,-1) with outward (0,0,1) gives -1 and is stored as a, c, b. One without
        // area gives 0 and keeps its order.
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // A flat four-cornered face, corners in order around it.
    void Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward) {
        // The face gets four vertices of its own, so its normals are not shared across edges and
        // the edges stay sharp. It is split along the diagonal p0 to p2.
        const auto a = Vertex(p0, outward);
        const auto b = Vertex(p1, outward);
        const auto c = Vertex(p2, outward);
        const auto d = Vertex(p3, outward);
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    void FlatTriangle(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 outward) {
        // C++ does not fix the order in which these arguments are evaluated, so the vertices may
        // be stored in another order; each index still belongs to its own point.
        Triangle(Vertex(p0, outward), Vertex(p1, outward), Vertex(p2, outward), outward);
    }
    Mesh Finish() {
        mesh.RecalculateBounds();
        // The mesh is moved out, so this must be the last call on a shape.
        return std::move(mesh);
    }

    // Open to the shape functions because SphereMesh reads the stored normals back.
    Mesh mesh;
};

Vec3 OnCircle(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

Mesh BoxMesh(Vec3 size) {
    const Vec3 h = size * 0.5f;
    Shape shape;
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes follow in a cycle: for axis 2 (z), u is 0 (x) and v is 1 (y).
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            Vec3 normal{0, 0, 0};
            normal[axis] = side;
            auto corner = [&](float su, float sv) {
                Vec3 p{0, 0, 0};
                p[axis] = side * h[axis];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                return p;
            };
            // The same corner order serves both sides, though it winds the wrong way on one of
            // them; Triangle turns that one round. Six faces give 24 vertices and 12 triangles.
            shape.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), normal);
        }
    }
    return shape.Finish();
}

Mesh CylinderMesh(float radius, float height, int segments) {
    // With two segments n0 and n1 would be opposite and their sum would have no direction to
    // normalise.
    segments = std::max(segments, 3);
    const float top = height * 0.5f;
    Shape shape;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 n0 = OnCircle(1, a0, 0);
        const Vec3 n1 = OnCircle(1, a1, 0);
        // The side normals point straight out from the axis, so neighbouring segments shade as one
        // curve although they share no vertices. The caps below add their own vertices with
        // vertical normals. Each segment adds 10 vertices and 4 triangles.
        const auto b0 = shape.Vertex(OnCircle(radius, a0, -top), n0);
        const auto b1 = shape.Vertex(OnCircle(radius, a1, -top), n1);
        const auto t1 = shape.Vertex(OnCircle(radius, a1, top), n1);
        const auto t0 = shape.Vertex(OnCircle(radius, a0, top), n0);
        const Vec3 outward = glm::normalize(n0 + n1);
        shape.Triangle(b0, b1, t1, outward);
        shape.Triangle(b0, t1, t0, outward);
        shape.FlatTriangle({0, top, 0}, OnCircle(radius, a0, top), OnCircle(radius, a1, top), kUp);
        shape.FlatTriangle({0, -top, 0}, OnCircle(radius, a0, -top), OnCircle(radius, a1, -top),
                           -kUp);
    }
    return shape.Finish();
}

Mesh SphereMesh(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring both triangles of each cell would be skipped below, leaving nothing to
    // draw.
    rings = std::max(rings, 2);
    Shape shape;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        // One column more than there are segments: the last repeats the first column's place, so i
        // + 1 below needs no wrap-around.
        for (int i = 0; i <= segments; ++i) {
            const float around = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 n{std::sin(polar) * std::cos(around), std::cos(polar),
                         std::sin(polar) * std::sin(around)};
            shape.Vertex(n * radius, n);
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // With 8 segments the stride is 9, so ring 1, i = 2 gives a = 11 and, one ring further
            // down, b = 20.
            const std::uint32_t a = ring * stride + i;
            const std::uint32_t b = a + stride;
            const Vec3 outward = shape.mesh.normals[a] + shape.mesh.normals[b + 1];
            // On the first ring a and a + 1 both lie at the top pole, and on the last b and b + 1
            // both lie at the bottom one, so these triangles would have no area.
            if (ring != 0) shape.Triangle(a, a + 1, b + 1, outward);
            if (ring + 1 != static_cast<std::uint32_t>(rings)) shape.Triangle(a, b + 1, b, outward);
        }
    }
    return shape.Finish();
}

Mesh WedgeMesh(Vec3 size) {
    const Vec3 h = size * 0.5f;
    const Vec3 frontLeft{-h.x, -h.y, -h.z};
    const Vec3 frontRight{h.x, -h.y, -h.z};
    const Vec3 backLeft{-h.x, -h.y, h.z};
    const Vec3 backRight{h.x, -h.y, h.z};
    const Vec3 topLeft{-h.x, h.y, h.z};
    const Vec3 topRight{h.x, h.y, h.z};
    Shape shape;
    shape.Quad(frontLeft, frontRight, backRight, backLeft, -kUp);
    shape.Quad(backLeft, backRight, topRight, topLeft, kForward);
    // At right angles to the ramp, which rises by size.y over size.z. A height of 3 and a depth of
    // 4 give (0, 0.8, -0.6).
    const Vec3 slope = glm::normalize(Vec3(0, size.z, -size.y));
    shape.Quad(frontLeft, frontRight, topRight, topLeft, slope);
    shape.FlatTriangle(frontLeft, backLeft, topLeft, -kRight);
    shape.FlatTriangle(frontRight, backRight, topRight, kRight);
    return shape.Finish();
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Mat4& placement, Color color) {
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale, where
    // the placement itself would tilt them. It needs an invertible placement, so no axis may be
    // scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // A mirroring placement turns the winding inside out; swap it back.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        mesh_.positions.push_back(Vec3(placement * Vec4(part.positions[i], 1.0f)));
        // Missing normals and uvs become zero and missing colours take the tint alone, so all four
        // arrays stay equal in length whatever the part provides.
        const Vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : Vec3(0, 0, 0);
        mesh_.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : n);
        mesh_.colors.push_back(i < part.colors.size() ? part.colors[i] * color : color);
        mesh_.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0, 0));
    }
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        // Part indices count from the part's own first vertex. With 24 vertices already merged,
        // index 3 becomes 27.
        const std::uint32_t a = first + part.indices[i];
        const std::uint32_t b = first + part.indices[i + 1];
        const std::uint32_t c = first + part.indices[i + 2];
        if (mirrored) {
            mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        } else {
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, Vec3 position, Color color, Vec3 eulerDegrees,
                              Vec3 scale) {
    // Applied from right to left: scale, turn, move. Scaled by 2 and moved by 5 without turning, x
    // = 1 lands at 7; moving first would give 12.
    const Mat4 placement = glm::translate(Mat4(1.0f), position) *
                           glm::mat4_cast(EulerRotation(eulerDegrees)) *
                           glm::scale(Mat4(1.0f), scale);
    return Add(part, placement, color);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    // A copy, so the builder can take more parts and build again without touching this mesh. Add
    // leaves the bounds alone, so they are computed here.
    auto mesh = std::make_shared<Mesh>(mesh_);
    mesh->name = std::move(name);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace lf

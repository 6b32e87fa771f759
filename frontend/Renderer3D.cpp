#include "frontend/Renderer3D.h"

#include <cmath>
#include <vector>

#include "frontend/Gl.h"

namespace fe {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aAlpha;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vNormal;
out float vAlpha;
void main() {
    vNormal = mat3(uModel) * aNormal;
    vAlpha = aAlpha;
    gl_Position = uMvp * vec4(aPos, 1.0);
})";

// The one light both programs shade with.
#define FE_GLSL_SHADE                                                                                        \
    "vec3 shade(vec3 c, vec3 normal) {\n"                                                                    \
    "    float d = max(dot(normalize(normal), normalize(vec3(0.35, 1.0, -0.45))), 0.0);\n"                   \
    "    return c * (0.42 + 0.58 * d);\n"                                                                    \
    "}\n"

const char* kFragment = "#version 330 core\n" FE_GLSL_SHADE R"(
in vec3 vNormal;
in float vAlpha;
uniform vec4 uColor;
uniform int uLit;
out vec4 outColor;
void main() {
    vec3 c = uLit != 0 ? shade(uColor.rgb, vNormal) : uColor.rgb;
    outColor = vec4(c, uColor.a * vAlpha);
})";

// Many solids of one mesh in one draw: each instance brings its model matrix, colour and light.
const char* kInstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aAlpha;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iLit;
uniform mat4 uViewProj;
out vec3 vNormal;
out float vAlpha;
flat out vec4 vColor;
flat out float vLit;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vNormal = mat3(model) * aNormal;
    vAlpha = aAlpha;
    vColor = iColor;
    vLit = iLit;
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
})";

const char* kInstancedFragment = "#version 330 core\n" FE_GLSL_SHADE R"(
in vec3 vNormal;
in float vAlpha;
flat in vec4 vColor;
flat in float vLit;
out vec4 outColor;
void main() {
    vec3 c = vLit != 0.0 ? shade(vColor.rgb, vNormal) : vColor.rgb;
    outColor = vec4(c, vColor.a * vAlpha);
})";

// Floats per instance: the model matrix, the colour, lit or not.
constexpr int kInstanceFloats = 16 + 4 + 1;

unsigned compile(unsigned kind, const char* src, std::string& error) {
    unsigned s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    int ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // A failure returns 0 and leaves the driver's log in error; a log over 1023 characters is cut
    // short.
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

void pushFace(std::vector<float>& v, eng::Vec3 n, eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d) {
    for (eng::Vec3 p : {a, b, c, a, c, d})
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, 1.0f});
}

std::vector<float> cubeVertices() {
    std::vector<float> v;
    const float h = 0.5f;
    pushFace(v, {1, 0, 0}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
    pushFace(v, {-1, 0, 0}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});
    pushFace(v, {0, 1, 0}, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
    pushFace(v, {0, -1, 0}, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});
    pushFace(v, {0, 0, 1}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
    pushFace(v, {0, 0, -1}, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});
    return v;
}

std::vector<float> sphereVertices() {
    std::vector<float> v;
    const int rings = 10, segments = 16;
    const float pi = 3.14159265f;
    auto at = [&](int r, int s) {
        float th = pi * r / rings, ph = 2 * pi * s / segments;
        return eng::Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            eng::Vec3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            for (eng::Vec3 p : {a, b, c, a, c, d})
                v.insert(v.end(), {p.x * 0.5f, p.y * 0.5f, p.z * 0.5f, p.x, p.y, p.z, 1.0f});
        }
    return v;
}

} // namespace

Renderer3D::~Renderer3D() {
    if (!program_) return;
    for (MeshBuffers* m : {&cube_, &sphere_, &dynamic_}) {
        gl::DeleteBuffers(1, &m->vbo);
        gl::DeleteVertexArrays(1, &m->vao);
    }
    gl::DeleteVertexArrays(1, &cubeInstanced_);
    gl::DeleteVertexArrays(1, &sphereInstanced_);
    gl::DeleteBuffers(1, &instances_);
    gl::DeleteProgram(program_);
    if (instancedProgram_) gl::DeleteProgram(instancedProgram_);
}

namespace {
unsigned link(const char* vertex, const char* fragment, std::string& error) {
    unsigned vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return 0;
    }
    unsigned program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    int ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        gl::DeleteProgram(program);
        return 0;
    }
    return program;
}
} // namespace

bool Renderer3D::init(std::string& error) {
    const char* missing = nullptr;
    if (!gl::load(&missing)) {
        error = std::string("OpenGL 3.3 call missing: ") + missing;
        return false;
    }
    program_ = link(kVertex, kFragment, error);
    if (!program_) return false;
    instancedProgram_ = link(kInstancedVertex, kInstancedFragment, error);
    if (!instancedProgram_) return false;
    uViewProj_ = gl::GetUniformLocation(instancedProgram_, "uViewProj");
    uMvp_ = gl::GetUniformLocation(program_, "uMvp");
    uModel_ = gl::GetUniformLocation(program_, "uModel");
    uColor_ = gl::GetUniformLocation(program_, "uColor");
    uLit_ = gl::GetUniformLocation(program_, "uLit");
    auto cube = cubeVertices();
    auto sphere = sphereVertices();
    upload(cube_, cube.data(), static_cast<int>(cube.size()));
    upload(sphere_, sphere.data(), static_cast<int>(sphere.size()));
    upload(dynamic_, nullptr, 0);
    gl::GenBuffers(1, &instances_);
    cubeInstanced_ = instancedArray(cube_);
    sphereInstanced_ = instancedArray(sphere_);
    return true;
}

unsigned Renderer3D::instancedArray(const MeshBuffers& m) {
    unsigned vao = 0;
    gl::GenVertexArrays(1, &vao);
    gl::BindVertexArray(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const int stride = 7 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    gl::BindBuffer(GL_ARRAY_BUFFER, instances_);
    const int istride = kInstanceFloats * sizeof(float);
    for (unsigned a = 0; a < 6; ++a) {
        const int floats = a < 5 ? 4 : 1; // four matrix columns, the colour, then lit
        gl::EnableVertexAttribArray(3 + a);
        gl::VertexAttribPointer(3 + a, floats, GL_FLOAT, GL_FALSE, istride,
                                reinterpret_cast<void*>(size_t(a) * 4 * sizeof(float)));
        gl::VertexAttribDivisor(3 + a, 1);
    }
    gl::BindVertexArray(0);
    return vao;
}

void Renderer3D::drawInstanced(const Solid* first, size_t count, const Mat4& viewProj) {
    if (count == 0) return;
    instanceData_.clear();
    for (size_t i = 0; i < count; ++i) {
        const Solid& s = first[i];
        instanceData_.insert(instanceData_.end(), s.model.m, s.model.m + 16);
        instanceData_.insert(instanceData_.end(),
                             {s.color.r, s.color.g, s.color.b, s.color.a, s.lit ? 1.0f : 0.0f});
    }
    const bool cube = first->mesh == Mesh::Cube;
    gl::UseProgram(instancedProgram_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    gl::BindBuffer(GL_ARRAY_BUFFER, instances_);
    gl::BufferData(GL_ARRAY_BUFFER, instanceData_.size() * sizeof(float), instanceData_.data(),
                   GL_STREAM_DRAW);
    gl::BindVertexArray(cube ? cubeInstanced_ : sphereInstanced_);
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, (cube ? cube_ : sphere_).count, int(count));
    gl::UseProgram(program_);
}

void Renderer3D::drawSolids(const std::vector<Solid>& solids, bool keepOrder, const Mat4& viewProj) {
    if (keepOrder) {
        // Blended: the order shows, so each run of one mesh is one draw.
        for (size_t i = 0; i < solids.size();) {
            size_t j = i + 1;
            while (j < solids.size() && solids[j].mesh == solids[i].mesh)
                ++j;
            drawInstanced(&solids[i], j - i, viewProj);
            i = j;
        }
        return;
    }
    // Opaque and depth-tested: one draw for every mesh.
    for (Mesh mesh : {Mesh::Cube, Mesh::Sphere}) {
        sorted_.clear();
        for (const Solid& s : solids)
            if (s.mesh == mesh) sorted_.push_back(s);
        if (!sorted_.empty()) drawInstanced(sorted_.data(), sorted_.size(), viewProj);
    }
}

void Renderer3D::upload(MeshBuffers& m, const float* data, int floats) {
    gl::GenVertexArrays(1, &m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::BindVertexArray(m.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, floats * sizeof(float), data, data ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    const int stride = 7 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    m.count = floats / 7;
    gl::BindVertexArray(0);
}

void Renderer3D::drawSolid(const Solid& s, const Mat4& viewProj) {
    const MeshBuffers& m = s.mesh == Mesh::Cube ? cube_ : sphere_;
    Mat4 mvp = viewProj * s.model;
    gl::UniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m);
    gl::UniformMatrix4fv(uModel_, 1, GL_FALSE, s.model.m);
    gl::Uniform4f(uColor_, s.color.r, s.color.g, s.color.b, s.color.a);
    gl::Uniform1i(uLit_, s.lit ? 1 : 0);
    gl::BindVertexArray(m.vao);
    glDrawArrays(GL_TRIANGLES, 0, m.count);
}

void Renderer3D::drawTriangles(const std::vector<float>& v, eng::Color c, const Mat4& viewProj) {
    if (v.empty()) return;
    Mat4 identity;
    gl::UniformMatrix4fv(uMvp_, 1, GL_FALSE, viewProj.m);
    gl::UniformMatrix4fv(uModel_, 1, GL_FALSE, identity.m);
    gl::Uniform4f(uColor_, c.r, c.g, c.b, c.a);
    gl::Uniform1i(uLit_, 0);
    gl::BindVertexArray(dynamic_.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, dynamic_.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, v.size() * sizeof(float), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(v.size() / 7));
}

void Renderer3D::draw(const ViewFrame& f, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.68f, 0.82f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE); // the game's frame is mirrored into OpenGL's, so windings flip
    glDisable(GL_BLEND);
    gl::UseProgram(program_);

    const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
    const Mat4 viewProj =
        Mat4::perspective(f.fieldOfView, aspect, 0.1f, 500.0f) * Mat4::view(f.eye, f.rotation);
    drawSolids(f.solids, false, viewProj);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawSolids(f.glows, true, viewProj);

    for (const Ribbon& r : f.ribbons) {
        std::vector<float> v;
        auto put = [&](eng::Vec3 p, float a) { v.insert(v.end(), {p.x, p.y, p.z, 0, 1, 0, a}); };
        for (size_t i = 1; i < r.base.size(); ++i) {
            put(r.base[i - 1], r.alpha[i - 1]), put(r.tip[i - 1], r.alpha[i - 1]), put(r.tip[i], r.alpha[i]);
            put(r.base[i - 1], r.alpha[i - 1]), put(r.tip[i], r.alpha[i]), put(r.base[i], r.alpha[i]);
        }
        drawTriangles(v, r.color, viewProj);
    }
    glDepthMask(GL_TRUE);

    // Bars face the camera: built along the camera's own right and up, drawn in order over
    // whatever stands behind them.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const eng::Vec3 right = f.rotation.right(), up = f.rotation.up();
    for (const WorldBar& b : f.bars) {
        auto quad = [&](float from, float to) {
            std::vector<float> v;
            eng::Vec3 o = b.position - right * (b.width / 2);
            eng::Vec3 p0 = o + right * (b.width * from) - up * (b.height / 2);
            eng::Vec3 p1 = o + right * (b.width * to) - up * (b.height / 2);
            eng::Vec3 p2 = p1 + up * b.height, p3 = p0 + up * b.height;
            for (eng::Vec3 p : {p0, p1, p2, p0, p2, p3})
                v.insert(v.end(), {p.x, p.y, p.z, 0, 1, 0, 1});
            return v;
        };
        if (b.backed) drawTriangles(quad(0, 1), {0.08f, 0.08f, 0.1f, 0.8f}, viewProj);
        if (b.fill > 0) drawTriangles(quad(0, b.fill), b.color, viewProj);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}

} // namespace fe

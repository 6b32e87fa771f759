#include "frontend/gl/Renderer3D.h"

#include <cstdint>
#include <vector>

#include "frontend/gl/Gl.h"

namespace fe {

namespace {

// Everything arrives in world space: the frame's solids are placed before they are sent.
const char* kVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aAlpha;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out float vAlpha;
flat out vec4 vColor;
void main() {
    vNormal = aNormal;
    vAlpha = aAlpha;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// Lit balls are shaded at every pixel; trails fade along their length.
const char* kFragment = R"(in vec3 vNormal;
in float vAlpha;
flat in vec4 vColor;
uniform int uLit;
out vec4 outColor;
void main() {
    vec3 c = vColor.rgb;
    if (uLit != 0) c *= 0.42 + 0.58 * max(dot(normalize(vNormal), normalize(vec3(0.35, 1.0, -0.45))), 0.0);
    outColor = vec4(c, vColor.a * vAlpha);
})";

// Whatever is one colour over each of its triangles (flat faces, unlit solids, bars) has its
// light worked out once per corner instead: the cheapest fill a software renderer has.
const char* kFlatVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
flat out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

const char* kFlatFragment = R"(flat in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
})";

// A ball as a square facing the eye: each pixel finds where its ray meets the ball, in the ball's
// own frame, and takes that point's depth and light. Three corners' worth of work a ball, where a
// mesh fine enough to look round costs a software renderer a hundred triangles.
const char* kRoundVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aRay;
layout(location = 2) in vec3 aEye;
layout(location = 3) in mat3 aTurn;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aLit;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vRay;
out vec3 vRayWorld;
flat out vec3 vEye;
flat out mat3 vTurn;
flat out vec4 vColor;
flat out float vLit;
void main() {
    vRay = aRay;
    vRayWorld = aPos - uEye;
    vEye = aEye;
    vTurn = aTurn;
    vColor = aColor;
    vLit = aLit;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

const char* kRoundFragment = R"(in vec3 vRay;
in vec3 vRayWorld;
flat in vec3 vEye;
flat in mat3 vTurn;
flat in vec4 vColor;
flat in float vLit;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec4 outColor;
void main() {
    // Where eye + t ray first meets the ball of radius 0.5 at the origin.
    float a = dot(vRay, vRay), b = dot(vEye, vRay), c = dot(vEye, vEye) - 0.25;
    float d = b * b - a * c;
    if (d < 0.0) discard;
    float t = (-b - sqrt(d)) / a;
    vec4 clip = uViewProj * vec4(uEye + t * vRayWorld, 1.0);
    gl_FragDepth = 0.5 + 0.5 * clip.z / clip.w;
    vec3 colour = vColor.rgb;
    // The normal turns with the model's 3x3, as a mesh's does.
    if (vLit != 0.0)
        colour *= 0.42 + 0.58 * max(dot(normalize(vTurn * (vEye + t * vRay)), normalize(vec3(0.35, 1.0, -0.45))), 0.0);
    outColor = vec4(colour, vColor.a);
})";

unsigned compile(unsigned kind, const char* src, std::string& error) {
    unsigned s = gl::CreateShader(kind);
    const char* parts[] = {gl::kShaderHeader, src};
    gl::ShaderSource(s, 2, parts, nullptr);
    gl::CompileShader(s);
    int ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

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

Renderer3D::~Renderer3D() {
    if (!program_) return;
    gl::DeleteBuffers(1, &vbo_);
    gl::DeleteBuffers(1, &roundVbo_);
    gl::DeleteBuffers(1, &ebo_);
    gl::DeleteVertexArrays(1, &vao_);
    gl::DeleteVertexArrays(1, &roundVao_);
    if (roundProgram_) gl::DeleteProgram(roundProgram_);
    gl::DeleteProgram(program_);
    if (flatProgram_) gl::DeleteProgram(flatProgram_);
}

bool Renderer3D::init(std::string& error) {
    const char* missing = nullptr;
    if (!gl::load(&missing)) {
        error = std::string("OpenGL 3.3 call missing: ") + missing;
        return false;
    }
    program_ = link(kVertex, kFragment, error);
    if (!program_) return false;
    flatProgram_ = link(kFlatVertex, kFlatFragment, error);
    if (!flatProgram_) return false;
    roundProgram_ = link(kRoundVertex, kRoundFragment, error);
    if (!roundProgram_) return false;
    uRoundViewProj_ = gl::GetUniformLocation(roundProgram_, "uViewProj");
    uRoundEye_ = gl::GetUniformLocation(roundProgram_, "uEye");
    uViewProj_ = gl::GetUniformLocation(program_, "uViewProj");
    uLit_ = gl::GetUniformLocation(program_, "uLit");
    uFlatViewProj_ = gl::GetUniformLocation(flatProgram_, "uViewProj");
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ebo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const int stride = FrameGeometry::kVertexFloats * sizeof(float);
    const int sizes[] = {3, 3, 1, 4};
    size_t offset = 0;
    for (unsigned a = 0; a < 4; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(offset * sizeof(float)));
        offset += sizes[a];
    }
    gl::GenVertexArrays(1, &roundVao_);
    gl::GenBuffers(1, &roundVbo_);
    gl::BindVertexArray(roundVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, roundVbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    // Position, ray, eye, the 3x3's three columns, colour, lit.
    const int roundSizes[] = {3, 3, 3, 3, 3, 3, 4, 1};
    offset = 0;
    for (unsigned a = 0; a < 8; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribPointer(a, roundSizes[a], GL_FLOAT, GL_FALSE,
                                FrameGeometry::kRoundFloats * sizeof(float),
                                reinterpret_cast<void*>(offset * sizeof(float)));
        offset += roundSizes[a];
    }
    gl::BindVertexArray(0);
    return true;
}

void Renderer3D::cover(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer3D::draw(const ViewFrame& f, int width, int height) {
    const Mat4 viewProj = viewProjection(f, width, height);
    geometry_.build(f, viewProj, static_cast<float>(height));
    draw(geometry_, viewProj, width, height);
}

void Renderer3D::draw(const FrameGeometry& geometry, const Mat4& viewProj, int width, int height) {
    const std::vector<float>& vertices = geometry.vertices();
    const std::vector<uint32_t>& indices = geometry.indices();

    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.68f, 0.82f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (indices.empty()) return;
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(float), vertices.data(), GL_STREAM_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(),
                   GL_STREAM_DRAW);
    gl::UseProgram(flatProgram_);
    gl::UniformMatrix4fv(uFlatViewProj_, 1, GL_FALSE, viewProj.m);
    const std::vector<float>& rounds = geometry.rounds();
    if (!rounds.empty()) {
        gl::BindBuffer(GL_ARRAY_BUFFER, roundVbo_);
        gl::BufferData(GL_ARRAY_BUFFER, rounds.size() * sizeof(float), rounds.data(), GL_STREAM_DRAW);
        gl::UseProgram(roundProgram_);
        gl::UniformMatrix4fv(uRoundViewProj_, 1, GL_FALSE, viewProj.m);
        const eng::Vec3 eye = geometry.eye();
        gl::Uniform3f(uRoundEye_, eye.x, eye.y, eye.z);
    }
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the game's frame is mirrored into OpenGL's
    bool roundBound = false, overStarted = false;
    for (const FrameGeometry::Run& run : geometry.runs()) {
        if (run.count == 0) continue;
        if (run.pass.over && !overStarted) { // what follows hides only itself
            overStarted = true;
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        if (run.pass.round != roundBound) {
            roundBound = run.pass.round;
            gl::BindVertexArray(roundBound ? roundVao_ : vao_);
        }
        gl::UseProgram(run.pass.round ? roundProgram_ : run.pass.flat ? flatProgram_ : program_);
        // Only the lit program has the uniform; a ball carries its light in its vertices.
        if (!run.pass.flat && !run.pass.round) gl::Uniform1i(uLit_, run.pass.lit ? 1 : 0);
        run.pass.culled ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        run.pass.blended ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glDepthMask(run.pass.blended ? GL_FALSE : GL_TRUE);
        glDrawElements(GL_TRIANGLES, static_cast<int>(run.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.first * sizeof(uint32_t)));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}

} // namespace fe

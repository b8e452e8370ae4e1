<?xml version="1.0" encoding="utf-8"?>
<!-- A textured model: an opaque base pass and an alpha-blended glow pass
     over it. The renderer check program draws the crate with it. -->
<Effect creator="Sundermoor sample effects">
  <Annotation name="Description" type="string" value="Textured, with an alpha-blended second pass"/>

  <Parameter name="WorldViewProjection" type="float" rows="4" columns="4" semantic="WORLDVIEWPROJECTION"
             uniform="u_WorldViewProjection">
    <Value>
      1 0 0 0
      0 1 0 0
      0 0 1 0
      0 0 0 1
    </Value>
  </Parameter>
  <Parameter name="DiffuseTexture" type="texture2D" semantic="DIFFUSEMAP" uniform="u_DiffuseTexture">
    <Annotation name="ResourceName" type="string" value="SampleChecker.png"/>
  </Parameter>
  <Parameter name="MaterialColour" type="float" columns="4" semantic="DIFFUSE" uniform="u_MaterialColour"
             value="1 1 1 1"/>
  <Parameter name="GlowColour" type="float" columns="4" uniform="u_GlowColour" value="1.0 0.8 0.4 0.35">
    <Annotation name="UIName" type="string" value="Glow colour"/>
  </Parameter>

  <Shader name="TexturedVertex" stage="vertex"><![CDATA[#version 450 core
#include "include/SampleTransform.glsl"
in vec4 a_Position;
in vec4 a_TexCoord0;
out vec2 v_TexCoord;

void main()
{
    gl_Position = TransformToClip(a_Position.xyz);
    v_TexCoord = a_TexCoord0.xy;
}
]]></Shader>

  <Shader name="TexturedFragment" stage="fragment"><![CDATA[#version 450 core
uniform sampler2D u_DiffuseTexture;
uniform vec4 u_MaterialColour;
in vec2 v_TexCoord;
out vec4 o_Colour;

void main()
{
    o_Colour = texture(u_DiffuseTexture, v_TexCoord) * u_MaterialColour;
}
]]></Shader>

  <Shader name="GlowFragment" stage="fragment"><![CDATA[#version 450 core
uniform sampler2D u_DiffuseTexture;
uniform vec4 u_GlowColour;
in vec2 v_TexCoord;
out vec4 o_Colour;

void main()
{
    float brightness = dot(texture(u_DiffuseTexture, v_TexCoord).rgb, vec3(0.299, 0.587, 0.114));
    o_Colour = vec4(u_GlowColour.rgb, u_GlowColour.a * brightness);
}
]]></Shader>

  <Technique name="Textured">
    <Annotation name="Script" type="string" value="Technique=Technique?Textured;"/>
    <Annotation name="PassCount" type="int" value="2"/>
    <Pass name="Base">
      <Program vertex="TexturedVertex" fragment="TexturedFragment"/>
      <RenderState name="ZENABLE" value="1"/>
      <RenderState name="ZWRITEENABLE" value="true"/>
      <RenderState name="ALPHABLENDENABLE" value="false"/>
      <RenderState name="CULLMODE" value="1"/>
      <Sampler stage="0" texture="DiffuseTexture"/>
      <SamplerState stage="0" name="MINFILTER" value="2"/>
      <SamplerState stage="0" name="MAGFILTER" value="2"/>
      <SamplerState stage="0" name="ADDRESSU" value="1"/>
      <SamplerState stage="0" name="ADDRESSV" value="1"/>
    </Pass>
    <Pass name="Glow">
      <Annotation name="Blended" type="bool" value="true"/>
      <Program vertex="TexturedVertex" fragment="GlowFragment"/>
      <RenderState name="ALPHABLENDENABLE" value="true"/>
      <RenderState name="SRCBLEND" value="5"/>
      <RenderState name="DESTBLEND" value="6"/>
      <RenderState name="ZWRITEENABLE" value="false"/>
      <Sampler stage="0" texture="DiffuseTexture"/>
    </Pass>
  </Technique>
</Effect>

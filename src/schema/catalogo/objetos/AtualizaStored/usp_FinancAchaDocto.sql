CREATE PROCEDURE usp_FinancAchaDocto
  @tabela char(10),
  @docto char(9),
  @parcela numeric(3),
  @resp numeric(6),
  @posicao char(2)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  IF @tabela = 'R'
    SELECT ISNULL( SUM( valor ) , 0 ) AS total
    FROM receber
    WHERE docto = @docto
      AND parcela = @parcela
      AND resp = @resp
      AND LEFT( posicao , 2 ) = @posicao
  ELSE
    SELECT ISNULL( SUM( valor ) , 0 ) AS total
    FROM pagar
    WHERE docto = @docto
      AND parcela = @parcela
      AND resp = @resp
      AND LEFT( posicao , 2 ) = @posicao
end
